#include "platform/SysExPacer.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace platform
{

namespace
{
    int readEnvironment (const char* name, int fallback, int minimum, int maximum)
    {
        if (name == nullptr)
            return fallback;

        if (auto* text = std::getenv (name))
        {
            char* end = nullptr;
            const long value = std::strtol (text, &end, 10);
            if (end != text && *end == 0 && value >= minimum && value <= maximum)
                return (int) value;
        }
        return fallback;
    }
}

SysExPacer::SysExPacer (int pace, int chunk)
    : bytesPerSecond (std::max (0, pace)), chunkSize (std::clamp (chunk, minChunkSize, maxChunkSize))
{
}

SysExPacer SysExPacer::fromEnvironment (const char* paceVariable, int defaultBytesPerSecond, const char* chunkVariable)
{
    return { readEnvironment (paceVariable, defaultBytesPerSecond, 0, 1000000),
             readEnvironment (chunkVariable, defaultChunkSize, minChunkSize, maxChunkSize) };
}

std::vector<SysExPacer::Piece> SysExPacer::split (size_t size, size_t chunk)
{
    std::vector<Piece> pieces;
    chunk = std::max<size_t> (1, chunk);
    for (size_t offset = 0; offset < size; offset += chunk)
        pieces.push_back ({ offset, std::min (chunk, size - offset) });
    return pieces;
}

SysExPacer::Clock::time_point SysExPacer::pieceDue (Clock::time_point previousDue, Clock::time_point handedOver,
                                                    size_t bytes, int pace)
{
    const auto from = std::max (previousDue, handedOver);
    if (pace <= 0)
        return from;
    return from + std::chrono::microseconds ((long long) bytes * 1000000 / pace);
}

bool SysExPacer::write (const uint8_t* data, size_t size, const std::atomic<WriteStop>& stop,
                        const PieceWriter& writePiece) const
{
    static const uint8_t endOfExclusive = 0xf7;
    auto due = Clock::now();
    bool begun = false;

    // Once a part is out, the receiver must see the message end whatever cut it (a give-up seen
    // between pieces, or by the writer in its call or while it waited for room, or the port
    // closing), else the next message's F0 would follow an unfinished one.
    const auto cut = [&]
    {
        if (begun)
            writePiece (&endOfExclusive, 1, true);
        return false;
    };

    for (auto& piece : split (size, (size_t) chunkSize))
    {
        if (stop.load() != WriteStop::none)
            return cut();

        if (! writePiece (data + piece.offset, piece.size, false))
            return cut();
        begun = true;

        // Keep to the cable's speed: the next piece leaves when this one is through.
        due = pieceDue (due, Clock::now(), piece.size, bytesPerSecond);
        while (stop == WriteStop::none && Clock::now() < due)
            std::this_thread::sleep_for (std::min<Clock::duration> (due - Clock::now(), std::chrono::milliseconds (5)));
    }
    return true;
}

} // namespace platform
