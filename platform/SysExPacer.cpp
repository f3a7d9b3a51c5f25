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

    // When the bytes before a piece are through the cable, for a message begun at `start`.
    SysExPacer::Clock::time_point pieceDue (SysExPacer::Clock::time_point start, size_t bytesBefore, int pace)
    {
        if (pace <= 0)
            return start;
        return start + std::chrono::microseconds ((long long) bytesBefore * 1000000 / pace);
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

const SysExPacer::Timing& SysExPacer::realTiming()
{
    static const Timing timing { [] { return Clock::now(); },
                                 [] (Clock::duration d) { std::this_thread::sleep_for (d); } };
    return timing;
}

bool SysExPacer::write (const uint8_t* data, size_t size, const std::atomic<WriteStop>& stop,
                        const PieceWriter& writePiece, const Timing& timing) const
{
    static const uint8_t endOfExclusive = 0xf7;
    const auto start = timing.now();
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

        // Keep to the cable's speed from the message's start: the next piece leaves once the bytes
        // before it are through, at once when that time has passed (this one went out late).
        const auto due = pieceDue (start, piece.offset + piece.size, bytesPerSecond);
        for (auto now = timing.now(); stop == WriteStop::none && now < due; now = timing.now())
            timing.sleep (std::min<Clock::duration> (due - now, std::chrono::milliseconds (5)));
    }
    return true;
}

} // namespace platform
