#include "platform/SysExPacer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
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

// A write cut short: given up or the port closing (between pieces, in the writer's call, or while
// the writer waits for room), or a piece refused by the driver. Once a part went out, the message
// is ended with F7 (the back ends give a piece up on any stop, never the F7); before anything went
// out, nothing more is written. `written` is what went out.
TEST (SysExPacer, AMessageCutShortOnTheWayEndsWithItsEndOfExclusiveByte)
{
    Bytes message (600, 0x11);
    message.front() = 0xF0;
    message.back() = 0xF7;

    enum class At { afterThePiece, inTheCall, whileWaitingForRoom, refused };
    struct Case { const char* what; int piece; At at; WriteStop stop; std::vector<size_t> written; };
    const Case cases[] = {
        { "not stopped",                                -1, At::afterThePiece,       WriteStop::none,    { 256, 256, 88 } },
        { "given up after one piece",                    1, At::afterThePiece,       WriteStop::message, { 256, 1 } },
        { "given up after two pieces",                   2, At::afterThePiece,       WriteStop::message, { 256, 256, 1 } },
        { "given up before anything went out",           0, At::afterThePiece,       WriteStop::message, {} },
        { "port closing after one piece",                1, At::afterThePiece,       WriteStop::port,    { 256, 1 } },
        { "given up as the second piece is handed over", 2, At::inTheCall,           WriteStop::message, { 256, 1 } },
        { "given up while waiting for room for the third", 3, At::whileWaitingForRoom, WriteStop::message, { 256, 256, 1 } },
        { "the second piece refused by the driver",      2, At::refused,             WriteStop::none,    { 256, 1 } },
        { "given up as the first piece is handed over",  1, At::inTheCall,           WriteStop::message, {} },
        { "port closing while waiting for room",         2, At::whileWaitingForRoom, WriteStop::port,    { 256, 1 } },
        { "port closing before anything went out",       0, At::afterThePiece,       WriteStop::port,    {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const SysExPacer pacer (0, 256);
        std::atomic<WriteStop> stop { c.piece == 0 ? c.stop : WriteStop::none };
        std::vector<size_t> written;
        bool endedWithF7 = false;
        int calls = 0;

        const bool whole = pacer.write (message.data(), message.size(), stop, [&] (const uint8_t* piece, size_t size, bool ending)
        {
            const bool thisOne = ! ending && ++calls == c.piece;
            if (thisOne && c.at == At::refused)
                return false;
            if (thisOne && c.at == At::inTheCall)
                stop = c.stop;
            if (thisOne && c.at == At::whileWaitingForRoom)
            {
                // No room comes; the give-up does, from another thread.
                std::thread giver ([&] { std::this_thread::sleep_for (std::chrono::milliseconds (5)); stop = c.stop; });
                while (stop.load() == WriteStop::none)
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                giver.join();
            }

            // As the back ends do: a piece is refused on any stop, the F7 never.
            if (! ending && stop.load() != WriteStop::none)
                return false;

            written.push_back (size);
            endedWithF7 = ending && size == 1 && piece[0] == 0xF7;
            if (thisOne && c.at == At::afterThePiece)
                stop = c.stop;
            return true;
        });

        EXPECT_EQ (c.stop == WriteStop::none && c.at != At::refused, whole);
        EXPECT_EQ (c.written, written);
        EXPECT_EQ (! written.empty() && written.back() == 1, endedWithF7) << "the last piece out is the F7 alone, and only then";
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
