#pragma once

#include "platform/MidiDestinationWriter.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform
{

// Writes long System Exclusive messages in pieces at the speed of a MIDI cable, so that a
// driver's buffer never overflows and a message given up leaves the rest of it unsent. The
// back ends that pace (the ALSA sequencer, the socket when asked to) share it.
class SysExPacer
{
public:
    static constexpr int defaultChunkSize = 256;
    static constexpr int minChunkSize = 16;

    // A variable-length sequencer event must fit a receiving client's input pool (200 cells
    // of 28 bytes by default) and a raw MIDI driver's output buffer (4096 bytes by default).
    static constexpr int maxChunkSize = 4096;

    // bytesPerSecond 0: no pacing (pieces are still written one by one).
    SysExPacer (int bytesPerSecond, int chunkSize);

    // Pace and chunk size from the environment; a value missing or out of range takes the
    // default (the pace 0 to 1 000 000, the chunk minChunkSize to maxChunkSize).
    static SysExPacer fromEnvironment (const char* paceVariable, int defaultBytesPerSecond,
                                       const char* chunkVariable = nullptr);

    int getBytesPerSecond() const noexcept { return bytesPerSecond; }
    int getChunkSize() const noexcept      { return chunkSize; }

    struct Piece
    {
        size_t offset, size;
        bool operator== (const Piece& o) const { return offset == o.offset && size == o.size; }
    };

    // The pieces a message of `size` bytes is written as: of chunkSize bytes, but the last one
    // never of one byte alone (from a chunk of 2 on), so that a message given up before its last
    // piece always lacks a data byte.
    static std::vector<Piece> split (size_t size, size_t chunkSize);

    using Clock = std::chrono::steady_clock;

    // The clock the pacing keeps to and the sleep it waits with: the steady clock and the thread's
    // own sleep, unless a test gives a clock of its own.
    struct Timing
    {
        std::function<Clock::time_point()> now;
        std::function<void (Clock::duration)> sleep;
    };

    static const Timing& realTiming();

    // What a piece is to the message: one with more to follow, its last one, or the
    // end-of-exclusive byte of a message cut short.
    enum class PieceRole : uint8_t { part, last, end };

    // Hands one piece to the driver; false when it could not. A part or the last piece that
    // waits for room gives up on the write's stop before its first byte goes, and the last one
    // commits before it (commitLastPiece); the end of a message cut short is written whatever
    // the stop says, waiting for room a bounded time.
    using PieceWriter = std::function<bool (const uint8_t* data, size_t size, PieceRole role)>;

    // Writes the message piece by piece, each one once the bytes before it are through the cable,
    // counted from the message's start: a piece that went out a little late is followed at once by
    // the ones due since, so that late wake-ups never add up over a long dump. The schedule falls
    // behind the clock by at most maxLag(): a longer delay (the writer or this thread held up) is
    // forgiven, and the rest keeps the cable's pace from where it resumed, instead of rushing out
    // what fell due meanwhile, which a receiver with a small buffer can lose.
    //
    // It returns once the whole message is through the cable: a give-up once the writer has
    // committed the last piece comes too late and changes nothing. A stop is looked at before
    // each piece and ends the wait between pieces at once. Cut short after a part went out
    // (given up, the port closing, or a later piece refused), the message is ended with an
    // end-of-exclusive byte, so that the receiver discards what it got and never takes the next
    // message for a part of it, and the write returns once what was handed over is through, so
    // that the next message follows it on the cable rather than on top of it. Only a closing port
    // is never waited for. True when the whole message went out.
    bool write (const uint8_t* data, size_t size, const std::atomic<WriteStop>& stop, const PieceWriter& writePiece,
                const Timing& timing = realTiming()) const;

    // How far the schedule may fall behind the clock before the delay is forgiven: two pieces'
    // time on the cable, but no less than 20 ms, which late wake-ups on a busy machine reach.
    Clock::duration maxLag() const;

private:
    int bytesPerSecond;
    int chunkSize;
};

} // namespace platform
