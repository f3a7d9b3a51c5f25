#include "platform/SysExPacer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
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

namespace
{
using Clock = SysExPacer::Clock;
using namespace std::chrono_literals;

Clock::duration onTheCable (size_t bytes, int bytesPerSecond)
{
    return std::chrono::microseconds ((long long) bytes * 1000000 / bytesPerSecond);
}

struct PacedRun
{
    Clock::time_point start, end;
    std::vector<Clock::time_point> handedOver, returned;   // each piece's writer call
    bool whole = false;
};

// A message written on a clock of the test's own: a sleep moves it on by what was asked and
// `oversleep` more, as a thread on a busy machine wakes late, and the writer takes `slow` for
// the pieces it names (by number from 0), no time for the others.
PacedRun writeOnATestClock (size_t size, int bytesPerSecond, Clock::duration oversleep,
                            const std::map<size_t, Clock::duration>& slow)
{
    Clock::time_point now {};
    const SysExPacer::Timing timing { [&] { return now; }, [&] (Clock::duration d) { now += d + oversleep; } };
    const Bytes message (size, 0x33);
    std::atomic<WriteStop> stop { WriteStop::none };

    PacedRun run;
    run.start = now;
    run.whole = SysExPacer (bytesPerSecond, 256).write (message.data(), size, stop, [&] (const uint8_t*, size_t, bool)
    {
        run.handedOver.push_back (now);
        if (auto s = slow.find (run.handedOver.size() - 1); s != slow.end())
            now += s->second;
        run.returned.push_back (now);
        return true;
    }, timing);
    run.end = now;
    return run;
}
} // namespace

// Each piece is due at the message's start plus the bytes before it over the rate, so lateness
// never adds up: a piece goes out at its due time (late by no more than a sleep oversleeps), or at
// once when the writer returned from the one before after that time. The write ends when the
// whole message is through the cable, or at once when it is already.
TEST (SysExPacer, EachPieceIsDueAtTheStartPlusTheBytesBeforeItOverTheRate)
{
    struct Case { const char* what; size_t size; Clock::duration oversleep; std::map<size_t, Clock::duration> slow; };
    const Case cases[] = {
        { "every sleep 3 ms late (a busy machine)",             100 * 256,      3ms, {} },
        { "the fourth piece handed over 0.3 s late",             20 * 256,       0ms, { { 3, 300ms } } },
        { "several slow pieces, every sleep 2 ms late",          40 * 256 + 100, 2ms, { { 2, 200ms }, { 10, 90ms }, { 11, 40ms } } },
        { "the last piece so slow that the message is through", 5 * 256,        1ms, { { 4, 1s } } },
    };
    constexpr int pace = 3125;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto run = writeOnATestClock (c.size, pace, c.oversleep, c.slow);
        const auto pieces = SysExPacer::split (c.size, 256);
        ASSERT_TRUE (run.whole);
        ASSERT_EQ (pieces.size(), run.handedOver.size());

        // `at`: when it went out; `ready`: when the writer returned from the piece before.
        const auto keptTo = [&] (Clock::time_point at, Clock::time_point ready, size_t bytesBefore, const std::string& what)
        {
            const auto due = run.start + onTheCable (bytesBefore, pace);
            if (ready >= due)
            {
                EXPECT_EQ (ready, at) << what << " was due and waited";
                return ready == at;
            }
            const bool onTime = at >= due && at <= due + c.oversleep;
            EXPECT_TRUE (onTime) << what << " went out " << std::chrono::duration<double, std::milli> (at - due).count()
                                 << " ms after its due time";
            return onTime;
        };

        bool kept = true;
        for (size_t k = 0; kept && k < pieces.size(); ++k)
            kept = keptTo (run.handedOver[k], k == 0 ? run.start : run.returned[k - 1], pieces[k].offset, "piece " + std::to_string (k));
        if (kept)
            keptTo (run.end, run.returned.back(), c.size, "the end of the write");
    }
}

// On the real clock, the pieces that fell due while the writer was late with one go out without
// a sleep before them, and none goes out before its due time.
TEST (SysExPacer, OnTheRealClockThePiecesDueBehindALateOneFollowItAtOnce)
{
    constexpr int pace = 1600, chunk = 16;   // 10 ms a piece
    const SysExPacer pacer (pace, chunk);
    const Bytes message (12 * chunk, 0x44);
    std::atomic<WriteStop> stop { WriteStop::none };

    std::optional<Clock::time_point> start;
    int sleeps = 0;
    const SysExPacer::Timing timing { [&]
                                      {
                                          const auto now = Clock::now();
                                          if (! start)
                                              start = now;
                                          return now;
                                      },
                                      [&] (Clock::duration d) { ++sleeps; std::this_thread::sleep_for (d); } };

    std::vector<Clock::time_point> handedOver;
    std::vector<int> sleepsBefore;
    Clock::time_point lateOneReturned;
    ASSERT_TRUE (pacer.write (message.data(), message.size(), stop, [&] (const uint8_t*, size_t, bool)
    {
        handedOver.push_back (Clock::now());
        sleepsBefore.push_back (std::exchange (sleeps, 0));
        if (handedOver.size() == 3)
        {
            // The third piece, due at 20 ms, keeps the writer until 75 ms: five more fall due.
            std::this_thread::sleep_until (*start + 75ms);
            lateOneReturned = Clock::now();
        }
        return true;
    }, timing));

    ASSERT_EQ (12u, handedOver.size());
    int dueBehindTheLateOne = 0;
    for (size_t k = 0; k < handedOver.size(); ++k)
    {
        const auto due = *start + onTheCable (k * chunk, pace);
        EXPECT_GE (handedOver[k], due) << "piece " << k << " went out before its time";
        if (k > 2 && due <= lateOneReturned)
        {
            ++dueBehindTheLateOne;
            EXPECT_EQ (0, sleepsBefore[k]) << "piece " << k << " was due when the late one returned, and waited";
        }
    }
    EXPECT_GE (dueBehindTheLateOne, 5);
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

// Paced, a piece leaves when the bytes before it are through the cable; a stop ends that wait at once.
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
