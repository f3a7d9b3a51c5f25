#include "platform/SysExPacer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using platform::SysExPacer;
using platform::WriteStop;
using Bytes = std::vector<uint8_t>;

TEST (SysExPacer, SplitsIntoPiecesThatRejoinToTheMessage)
{
    using Piece = SysExPacer::Piece;
    EXPECT_EQ (SysExPacer::split (600, 256), (std::vector<Piece> { { 0, 256 }, { 256, 256 }, { 512, 88 } }));
    EXPECT_EQ (SysExPacer::split (512, 256), (std::vector<Piece> { { 0, 256 }, { 256, 256 } }));
    EXPECT_EQ (SysExPacer::split (6, 256), (std::vector<Piece> { { 0, 6 } }));
    EXPECT_TRUE (SysExPacer::split (0, 256).empty());
    EXPECT_EQ (SysExPacer::split (2, 0).size(), 2u);
}

TEST (SysExPacer, KeepsToTheCableAndCountsFromEachHandOver)
{
    using namespace std::chrono;
    const SysExPacer::Clock::time_point start;

    // 256 bytes at 3125 bytes per second take 81.92 ms.
    auto due = SysExPacer::pieceDue (start, start, 256, 3125);
    EXPECT_EQ (due - start, microseconds (81920));
    due = SysExPacer::pieceDue (due, start + milliseconds (82), 256, 3125);
    EXPECT_EQ (due - start, milliseconds (82) + microseconds (81920));

    // After a stall of a second the cable is idle, but the next piece still needs its time:
    // no catching up in a burst.
    const auto late = start + seconds (2);
    EXPECT_EQ (SysExPacer::pieceDue (due, late, 256, 3125) - late, microseconds (81920));

    // No pacing.
    EXPECT_EQ (SysExPacer::pieceDue (start, late, 256, 0), late);
}

// A write stopped before a piece: given up after a part went out, the message is ended with
// F7 (and that piece may wait for room only as long as the port is open); given up before
// anything went out, or with the port closing, nothing more is written.
TEST (SysExPacer, AMessageGivenUpOnTheWayEndsWithItsEndOfExclusiveByte)
{
    Bytes message (600, 0x11);
    message.front() = 0xF0;
    message.back() = 0xF7;

    struct Case { const char* what; int stopAfterPieces; WriteStop stop; std::vector<size_t> written; bool endingWritten; };
    const Case cases[] = {
        { "not stopped", -1, WriteStop::none, { 256, 256, 88 }, false },
        { "given up after one piece", 1, WriteStop::message, { 256, 1 }, true },
        { "given up after two pieces", 2, WriteStop::message, { 256, 256, 1 }, true },
        { "given up before anything went out", 0, WriteStop::message, {}, false },
        { "port closing after one piece", 1, WriteStop::port, { 256 }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const SysExPacer pacer (0, 256);
        std::atomic<WriteStop> stop { c.stopAfterPieces == 0 ? c.stop : WriteStop::none };
        std::vector<size_t> written;
        bool endingWritten = false;

        const bool whole = pacer.write (message.data(), message.size(), stop, [&] (const uint8_t* piece, size_t size, bool ending)
        {
            written.push_back (size);
            if (ending)
                endingWritten = size == 1 && piece[0] == 0xF7;
            if ((int) written.size() == c.stopAfterPieces)
                stop = c.stop;
            return true;
        });

        EXPECT_EQ (c.stop == WriteStop::none, whole);
        EXPECT_EQ (c.written, written);
        EXPECT_EQ (c.endingWritten, endingWritten);
    }
}

// Paced, a piece leaves when the one before is through the cable; a stop ends that wait at once.
TEST (SysExPacer, AStopEndsTheWaitForTheCableAtOnce)
{
    const Bytes message (3 * 256, 0x22);
    const SysExPacer pacer (256, 256);   // a second a piece
    std::atomic<WriteStop> stop { WriteStop::none };
    int pieces = 0;

    const auto start = SysExPacer::Clock::now();
    pacer.write (message.data(), message.size(), stop, [&] (const uint8_t*, size_t, bool)
    {
        if (++pieces == 1)
            stop = WriteStop::message;
        return true;
    });
    const auto took = SysExPacer::Clock::now() - start;

    EXPECT_EQ (2, pieces);   // the first piece and the end
    EXPECT_LT (took, std::chrono::milliseconds (500));
}
