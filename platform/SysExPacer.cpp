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

    // The time `bytes` take on the cable at `pace` bytes per second (none without pacing).
    SysExPacer::Clock::duration onTheCable (size_t bytes, int pace)
    {
        if (pace <= 0)
            return SysExPacer::Clock::duration::zero();
        return std::chrono::microseconds ((long long) bytes * 1000000 / pace);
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

    // A last piece of one byte would be the message's F7 alone: given up just before it, the
    // cut's own F7 would complete the message. The piece before gives it its last data byte.
    if (pieces.size() >= 2 && pieces.back().size == 1 && chunk >= 2)
    {
        --pieces[pieces.size() - 2].size;
        --pieces.back().offset;
        ++pieces.back().size;
    }
    return pieces;
}

const SysExPacer::Timing& SysExPacer::realTiming()
{
    static const Timing timing { [] { return Clock::now(); },
                                 [] (Clock::duration d) { std::this_thread::sleep_for (d); } };
    return timing;
}

SysExPacer::Clock::duration SysExPacer::maxLag() const
{
    return std::max<Clock::duration> (onTheCable (2 * (size_t) chunkSize, bytesPerSecond), std::chrono::milliseconds (20));
}

bool SysExPacer::write (const uint8_t* data, size_t size, const std::atomic<WriteStop>& stop,
                        const PieceWriter& writePiece, const Timing& timing) const
{
    static const uint8_t endOfExclusive = 0xf7;
    const auto lagAllowed = maxLag();

    // The schedule: what was handed over is through the cable at `start` plus its bytes over the
    // rate. The last piece is through no sooner than its own time after the writer returned it
    // (one that waited for room got in only then).
    auto start = timing.now();
    size_t handedOver = 0;
    auto lastThrough = start;
    const auto through = [&] { return std::max (start + onTheCable (handedOver, bytesPerSecond), lastThrough); };
    bool begun = false;

    const auto stopped = [&] { return isStopped (stop); };
    const auto closing = [&] { return stop.load() == WriteStop::port; };

    // Sleeps until `until` in short steps, so that `interrupted` is seen soon.
    const auto waitUntil = [&] (Clock::time_point until, const auto& interrupted)
    {
        for (auto now = timing.now(); ! interrupted() && now < until; now = timing.now())
            timing.sleep (std::min<Clock::duration> (until - now, std::chrono::milliseconds (5)));
    };

    const auto handOver = [&] (const uint8_t* bytes, size_t n, PieceRole role)
    {
        if (! writePiece (bytes, n, role))
            return false;

        // Behind the schedule by more than it allows (this thread or the writer held up), what
        // fell due meanwhile would rush out back to back: the delay is forgiven instead, and the
        // rest keeps the cable's pace from here.
        const auto returned = timing.now();
        const auto due = start + onTheCable (handedOver, bytesPerSecond);
        if (returned - due > lagAllowed)
            start += returned - due - lagAllowed;

        handedOver += n;
        lastThrough = returned + onTheCable (n, bytesPerSecond);
        return true;
    };

    // Once a part is out, the receiver must see the message end whatever cut it (a give-up seen
    // between pieces, or by the writer in its call or while it waited for room, or the port
    // closing), else the next message's F0 would follow an unfinished one. The next message
    // waits until the end is through, unless the port is closing.
    const auto cut = [&]
    {
        if (begun)
        {
            handOver (&endOfExclusive, 1, PieceRole::end);
            waitUntil (through(), closing);
        }
        return false;
    };

    for (auto& piece : split (size, (size_t) chunkSize))
    {
        const auto role = piece.offset + piece.size == size ? PieceRole::last : PieceRole::part;
        waitUntil (start + onTheCable (piece.offset, bytesPerSecond), stopped);
        if (stopped() || ! handOver (data + piece.offset, piece.size, role))
            return cut();
        begun = true;
    }

    // Whole once it is through the cable: the last piece is committed, so a give-up now changes
    // nothing; a closing port need not wait.
    waitUntil (through(), closing);
    return true;
}

} // namespace platform
