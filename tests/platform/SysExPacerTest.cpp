#include "platform/SysExPacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using platform::SysExPacer;
using platform::WriteStop;
using Bytes = std::vector<uint8_t>;

namespace platform
{
void PrintTo (const SysExPacer::Piece& p, std::ostream* os) { *os << "{" << p.offset << ", " << p.size << "}"; }
}

TEST (SysExPacer, SplitsIntoPiecesThatRejoinToTheMessage)
{
    using Piece = SysExPacer::Piece;
    EXPECT_EQ (SysExPacer::split (600, 256), (std::vector<Piece> { { 0, 256 }, { 256, 256 }, { 512, 88 } }));
    EXPECT_EQ (SysExPacer::split (512, 256), (std::vector<Piece> { { 0, 256 }, { 256, 256 } }));
    EXPECT_EQ (SysExPacer::split (6, 256), (std::vector<Piece> { { 0, 6 } }));
    // Never a last piece of one byte (a message's F7 alone): the one before gives it a byte.
    EXPECT_EQ (SysExPacer::split (257, 256), (std::vector<Piece> { { 0, 255 }, { 255, 2 } }));
    EXPECT_EQ (SysExPacer::split (769, 256), (std::vector<Piece> { { 0, 256 }, { 256, 256 }, { 512, 255 }, { 767, 2 } }));
    EXPECT_EQ (SysExPacer::split (1, 256), (std::vector<Piece> { { 0, 1 } }));
    EXPECT_TRUE (SysExPacer::split (0, 256).empty());
    EXPECT_EQ (SysExPacer::split (2, 0).size(), 2u);
}

namespace
{
using Clock = SysExPacer::Clock;
using namespace std::chrono_literals;
constexpr int wireRate = 3125, chunk = 256;   // a MIDI cable: 82 ms a piece

Clock::duration onTheCable (size_t bytes, int bytesPerSecond)
{
    return std::chrono::microseconds ((long long) bytes * 1000000 / bytesPerSecond);
}

double ms (Clock::duration d) { return std::chrono::duration<double, std::milli> (d).count(); }

// One call of the piece writer that the writer took (refused ones are not kept).
struct Call
{
    Clock::time_point handedOver, returned;
    size_t size;
    bool ending;
};

// When what the writer took is through the cable, for a message that kept to its schedule: at the
// start plus its bytes over the rate, and the last piece no sooner than its own time after the
// writer returned it.
Clock::time_point throughTheCable (Clock::time_point start, const std::vector<Call>& calls, int bytesPerSecond)
{
    size_t bytes = 0;
    for (auto& c : calls)
        bytes += c.size;
    auto through = start + onTheCable (bytes, bytesPerSecond);
    if (! calls.empty())
        through = std::max (through, calls.back().returned + onTheCable (calls.back().size, bytesPerSecond));
    return through;
}

// The most bytes that any 100 ms carries, each piece counted at the time `at` of its call.
size_t mostBytesIn100ms (const std::vector<Call>& calls, Clock::time_point Call::* at)
{
    size_t most = 0;
    for (auto& from : calls)
    {
        size_t bytes = 0;
        for (auto& c : calls)
            if (c.*at >= from.*at && c.*at <= from.*at + 100ms)
                bytes += c.size;
        most = std::max (most, bytes);
    }
    return most;
}

// A message written on a clock of the test's own. A sleep moves it on by what was asked and
// `oversleep` more, as a thread on a busy machine wakes late; onSleep may hold the thread up
// longer or stop the write. inWriter runs in each writer call (by number from 0, the end of a
// message cut short included): it may take time or stop the write, and false refuses the piece.
// As the back ends do, the writer then refuses a part on any stop and commits the last piece,
// which a stop before it refuses; it never refuses the end. afterWritten runs once a piece is out.
struct TestClockRun
{
    int bytesPerSecond = wireRate;
    Clock::duration oversleep {};
    std::function<void (Clock::duration& sleep)> onSleep;
    std::function<bool (size_t call, bool ending)> inWriter;
    std::function<void()> afterWritten;

    Clock::time_point now {}, start {}, end {};
    std::atomic<WriteStop> stop { WriteStop::none };
    std::vector<Call> calls;
    Bytes out;   // every byte the writer took, in order
    bool whole = false;

    void write (const Bytes& message)
    {
        const SysExPacer::Timing timing { [this] { return now; }, [this] (Clock::duration d)
        {
            d += oversleep;
            if (onSleep != nullptr)
                onSleep (d);
            now += d;
        } };

        size_t made = 0;
        start = now;
        whole = SysExPacer (bytesPerSecond, chunk).write (message.data(), message.size(), stop,
                                                           [&] (const uint8_t* data, size_t size, SysExPacer::PieceRole role)
        {
            const bool ending = role == SysExPacer::PieceRole::end;
            const auto handedOver = now;
            if (inWriter != nullptr && ! inWriter (made++, ending))
                return false;
            if (role == SysExPacer::PieceRole::part && platform::isStopped (stop))
                return false;
            if (role == SysExPacer::PieceRole::last && ! platform::commitLastPiece (stop))
                return false;
            calls.push_back ({ handedOver, now, size, ending });
            out.insert (out.end(), data, data + size);
            if (afterWritten != nullptr)
                afterWritten();
            return true;
        }, timing);
        end = now;
    }
};
} // namespace

// Each piece is due at the message's start plus the bytes before it over the rate, so lateness
// never adds up: a piece goes out at its due time (late by no more than a sleep oversleeps), or at
// once when the writer returned from the one before after that time, but by less than a piece.
// The write ends once the whole message is through the cable.
TEST (SysExPacer, EachPieceIsDueAtTheStartPlusTheBytesBeforeItOverTheRate)
{
    struct Case { const char* what; size_t size; Clock::duration oversleep; std::map<size_t, Clock::duration> slow; };
    const Case cases[] = {
        { "every sleep 3 ms late (a busy machine)",                     100 * 256,      3ms, {} },
        { "the writer 0.15 s on the fourth piece (the fifth 68 ms late)", 20 * 256,     0ms, { { 3, 150ms } } },
        { "several slow pieces, every sleep 2 ms late",                  40 * 256 + 100, 2ms, { { 2, 160ms }, { 10, 90ms }, { 11, 40ms } } },
        { "the last piece slow",                                         5 * 256,        1ms, { { 4, 1s } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestClockRun run;
        run.oversleep = c.oversleep;
        run.inWriter = [&] (size_t call, bool)
        {
            if (auto s = c.slow.find (call); s != c.slow.end())
                run.now += s->second;
            return true;
        };
        run.write (Bytes (c.size, 0x33));

        const auto pieces = SysExPacer::split (c.size, chunk);
        ASSERT_TRUE (run.whole);
        ASSERT_EQ (pieces.size(), run.calls.size());

        for (size_t k = 0; k < pieces.size(); ++k)
        {
            const auto at = run.calls[k].handedOver;
            const auto ready = k == 0 ? run.start : run.calls[k - 1].returned;
            const auto due = run.start + onTheCable (pieces[k].offset, wireRate);
            if (ready >= due)
                ASSERT_EQ (ready, at) << "piece " << k << " was due and waited";
            else
                ASSERT_TRUE (at >= due && at <= due + c.oversleep) << "piece " << k << " went out " << ms (at - due)
                                                                    << " ms after its due time";
        }

        const auto through = throughTheCable (run.start, run.calls, wireRate);
        EXPECT_TRUE (run.end >= through && run.end <= through + c.oversleep)
            << "the write ended " << ms (run.end - through) << " ms after the message was through";
    }
}

// The writer or the pacer's own thread held up for 2 s or 5 s: the pieces that fell due
// meanwhile do not rush out back to back (a receiver with a small buffer would lose them). No
// 100 ms carries more than 1 024 bytes (the cable carries 312), whether a piece counts when it
// was handed over or when the writer returned; the message goes out whole, and from where the
// pacer could go on, the rest takes its time on the cable, less at most the lag the schedule
// allows (the stalled piece counted from when the writer returned it).
TEST (SysExPacer, AfterAStallTheRestKeepsTheCablesPaceInsteadOfRushingOut)
{
    enum class Held { writer, thread };
    struct Case { const char* what; Held held; Clock::duration stall; Clock::duration oversleep; };
    const Case cases[] = {
        { "the writer held up 2 s",                          Held::writer, 2s, 0ms },
        { "the writer held up 5 s, every sleep 2 ms late",   Held::writer, 5s, 2ms },
        { "the thread held up 2 s",                          Held::thread, 2s, 0ms },
        { "the thread held up 5 s, every sleep 1 ms late",   Held::thread, 5s, 1ms },
    };
    const size_t size = 40 * 256 + 77;
    const SysExPacer pacer (wireRate, chunk);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestClockRun run;
        run.oversleep = c.oversleep;
        std::optional<Clock::time_point> stalled;   // when the stall began
        const auto at = Clock::time_point {} + 600ms;
        if (c.held == Held::writer)
            run.inWriter = [&] (size_t, bool)
            {
                if (! stalled && run.now >= at)
                {
                    stalled = run.now;
                    run.now += c.stall;
                }
                return true;
            };
        else
            run.onSleep = [&] (Clock::duration& d)
            {
                if (! stalled && run.now >= at)
                {
                    stalled = run.now;
                    d += c.stall;
                }
            };
        run.write (Bytes (size, 0x55));

        ASSERT_TRUE (run.whole);
        ASSERT_TRUE (stalled.has_value());
        size_t bytes = 0;
        for (auto& call : run.calls)
            bytes += call.size;
        EXPECT_EQ (size, bytes);
        EXPECT_LE (mostBytesIn100ms (run.calls, &Call::handedOver), 1024u) << "counted when handed over";
        EXPECT_LE (mostBytesIn100ms (run.calls, &Call::returned), 1024u) << "counted when the writer returned";

        // The first piece that entered the cable after the stall (the writer returned then), and
        // the bytes from it on.
        auto resumed = std::find_if (run.calls.begin(), run.calls.end(), [&] (const Call& call) { return call.returned > *stalled; });
        ASSERT_NE (resumed, run.calls.end());
        size_t rest = 0;
        for (auto it = resumed; it != run.calls.end(); ++it)
            rest += it->size;
        const auto cableTime = onTheCable (rest, wireRate);
        const auto took = run.end - resumed->returned;
        EXPECT_GE (ms (took), ms (cableTime - pacer.maxLag()) - 0.01) << "the rest went out faster than the cable carries it";
        EXPECT_LE (ms (took), ms (cableTime + 40 * c.oversleep)) << "the rest went out slower than the cable carries it";
    }
}

// A stop while the last piece is still on the cable: a give-up (made as the output makes it)
// finds the last piece committed and changes nothing, and the write returns, whole, only once
// the message is through; a closing port returns at once.
TEST (SysExPacer, AStopAfterTheLastPieceReturnsOnlyOnceTheMessageIsThrough)
{
    for (const auto stopBy : { WriteStop::message, WriteStop::port })
    {
        SCOPED_TRACE (stopBy == WriteStop::message ? "given up" : "port closing");
        TestClockRun run;
        const size_t size = 600;
        std::optional<Clock::time_point> stoppedAt;
        bool givenUp = false;
        run.onSleep = [&] (Clock::duration&)
        {
            if (! stoppedAt && run.calls.size() == 3)
            {
                stoppedAt = run.now;
                auto expected = WriteStop::none;
                if (stopBy == WriteStop::message)
                    givenUp = run.stop.compare_exchange_strong (expected, WriteStop::message);
                else
                    run.stop = stopBy;
            }
        };
        run.write (Bytes (size, 0x66));

        ASSERT_TRUE (stoppedAt.has_value()) << "the write did not wait after its last piece";
        EXPECT_TRUE (run.whole);
        EXPECT_EQ (3u, run.calls.size());
        EXPECT_FALSE (run.calls.back().ending);
        EXPECT_FALSE (givenUp) << "given up after the last piece was committed";
        if (stopBy == WriteStop::message)
            EXPECT_EQ (ms (throughTheCable (run.start, run.calls, wireRate) - run.start), ms (run.end - run.start))
                << "the write returned before, or long after, the message was through";
        else
            EXPECT_LE (ms (run.end - *stoppedAt), 5.0) << "a closing port was waited for";
    }
}

// A write cut short: given up or the port closing (between pieces, in the writer's call, or while
// the writer waits for room), or a piece refused by the driver. Once a part went out, the message
// is ended with F7; before anything went out, nothing more is written. `written` is what went
// out. Cut short, the write returns once what went out is through the cable, so that the next
// message never follows on top of it; a closing port, or a message of which nothing went out,
// returns at once.
TEST (SysExPacer, AMessageCutShortOnTheWayEndsWithItsEndOfExclusiveByte)
{
    Bytes message (600, 0x11);
    message.front() = 0xF0;
    message.back() = 0xF7;

    enum class At { afterThePiece, inTheCall, whileWaitingForRoom, refused };
    enum class Returns { whenThrough, atOnce };
    struct Case { const char* what; int piece; At at; WriteStop stop; std::vector<size_t> written; Returns returns; };
    const Case cases[] = {
        { "not stopped",                                -1, At::afterThePiece,       WriteStop::none,    { 256, 256, 88 }, Returns::whenThrough },
        { "given up after one piece",                    1, At::afterThePiece,       WriteStop::message, { 256, 1 },       Returns::whenThrough },
        { "given up after two pieces",                   2, At::afterThePiece,       WriteStop::message, { 256, 256, 1 },  Returns::whenThrough },
        { "given up before anything went out",           0, At::afterThePiece,       WriteStop::message, {},               Returns::atOnce },
        { "port closing after one piece",                1, At::afterThePiece,       WriteStop::port,    { 256, 1 },       Returns::atOnce },
        { "given up as the second piece is handed over", 2, At::inTheCall,           WriteStop::message, { 256, 1 },       Returns::whenThrough },
        { "given up while waiting for room for the third", 3, At::whileWaitingForRoom, WriteStop::message, { 256, 256, 1 }, Returns::whenThrough },
        { "the second piece refused by the driver",      2, At::refused,             WriteStop::none,    { 256, 1 },       Returns::whenThrough },
        { "given up as the first piece is handed over",  1, At::inTheCall,           WriteStop::message, {},               Returns::atOnce },
        { "port closing while waiting for room",         2, At::whileWaitingForRoom, WriteStop::port,    { 256, 1 },       Returns::atOnce },
        { "port closing before anything went out",       0, At::afterThePiece,       WriteStop::port,    {},               Returns::atOnce },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestClockRun run;
        run.stop = c.piece == 0 ? c.stop : WriteStop::none;
        int pieces = 0;
        bool thisOne = false;
        run.inWriter = [&] (size_t, bool ending)
        {
            thisOne = ! ending && ++pieces == c.piece;
            if (thisOne && c.at == At::refused)
                return false;
            if (thisOne && c.at == At::inTheCall)
                run.stop = c.stop;
            if (thisOne && c.at == At::whileWaitingForRoom)
            {
                // No room comes; the stop does, 30 ms on.
                run.now += 30ms;
                run.stop = c.stop;
            }
            return true;
        };
        run.afterWritten = [&]
        {
            if (thisOne && c.at == At::afterThePiece)
                run.stop = c.stop;
        };
        run.write (message);

        std::vector<size_t> written;
        for (auto& call : run.calls)
            written.push_back (call.size);
        EXPECT_EQ (c.stop == WriteStop::none && c.at != At::refused, run.whole);
        EXPECT_EQ (c.written, written);
        const bool endedWithF7 = ! run.calls.empty() && run.calls.back().ending;
        EXPECT_EQ (! written.empty() && written.back() == 1, endedWithF7) << "the last piece out is the F7 alone, and only then";

        const auto lastCall = run.calls.empty() ? run.start : run.calls.back().returned;
        if (c.returns == Returns::whenThrough)
            EXPECT_EQ (ms (throughTheCable (run.start, run.calls, wireRate) - run.start), ms (run.end - run.start))
                << "the write returned before, or long after, what went out was through";
        else
            EXPECT_LE (ms (run.end - lastCall), 5.0) << "the write went on after its last piece";
    }
}

// A message given up (as the output gives it up: won against the last piece's commitment) never
// goes out whole, wherever the give-up comes: between pieces or as one is handed over. Given up
// just before a last piece that held only F7, the cut's own F7 would complete it and the receiver
// would act on it; hence sizes one more than a multiple of the piece (257 bytes and up: the unit
// dump of a record of 224 j + 208 bytes), beside others. A give-up that comes too late says so,
// and the message then goes out whole.
TEST (SysExPacer, AMessageGivenUpNeverGoesOutWhole)
{
    for (const size_t size : { 257u, 513u, 769u, 600u, 258u, 256u, 100u })
    {
        Bytes message (size);
        for (size_t i = 0; i < size; ++i)
            message[i] = (uint8_t) (i % 0x7f);
        message.front() = 0xF0;
        message.back() = 0xF7;
        const size_t pieces = SysExPacer::split (size, chunk).size();

        // The give-up as piece `at` (from 1) is handed over, or once it went out.
        for (size_t at = 1; at <= pieces; ++at)
            for (const bool inTheCall : { true, false })
            {
                SCOPED_TRACE (std::to_string (size) + " bytes, given up " + (inTheCall ? "as piece " : "after piece ")
                              + std::to_string (at) + " of " + std::to_string (pieces) + " went");
                TestClockRun run;
                bool tried = false, givenUp = false;
                const auto giveUp = [&]
                {
                    auto expected = WriteStop::none;
                    givenUp = run.stop.compare_exchange_strong (expected, WriteStop::message);
                    tried = true;
                };
                size_t handed = 0;
                run.inWriter = [&] (size_t, bool ending)
                {
                    if (! ending && ++handed == at && inTheCall)
                        giveUp();
                    return true;
                };
                run.afterWritten = [&]
                {
                    if (! inTheCall && ! tried && handed == at)
                        giveUp();
                };
                run.write (message);

                EXPECT_EQ (givenUp, ! run.whole) << "the give-up and the write disagree";
                EXPECT_EQ (run.whole, run.out == message)
                    << (run.whole ? "went out whole, but not as given" : "given up, but it went out whole") << ": "
                    << run.out.size() << " bytes";
            }
    }
}

// On the real clock, with the pacer's own timing and a writer that really holds its thread for 2 s
// on the fourth piece. No 100 ms carries more than 1 024 bytes, no piece after the stall goes out
// before the cable has carried the ones since it resumed (less the lag the schedule allows), and
// the write returns once the message is through.
TEST (SysExPacer, OnTheRealClockAWriterHeldUpDoesNotMakeTheRestRushOut)
{
    const SysExPacer pacer (wireRate, chunk);
    const Bytes message (12 * 256, 0x44);   // a second on the cable
    std::atomic<WriteStop> stop { WriteStop::none };
    std::vector<Call> calls;

    const auto start = Clock::now();
    ASSERT_TRUE (pacer.write (message.data(), message.size(), stop, [&] (const uint8_t*, size_t size, SysExPacer::PieceRole role)
    {
        const bool ending = role == SysExPacer::PieceRole::end;
        const auto handedOver = Clock::now();
        if (calls.size() == 3)
            std::this_thread::sleep_for (2s);
        calls.push_back ({ handedOver, Clock::now(), size, ending });
        return true;
    }));
    const auto end = Clock::now();

    ASSERT_EQ (12u, calls.size());
    EXPECT_LE (mostBytesIn100ms (calls, &Call::handedOver), 1024u) << "counted when handed over";
    EXPECT_LE (mostBytesIn100ms (calls, &Call::returned), 1024u) << "counted when the writer returned";

    const auto resumed = calls[4].handedOver;
    size_t since = 0;
    for (size_t k = 4; k < calls.size(); ++k)
    {
        EXPECT_GE (ms (calls[k].handedOver - resumed + pacer.maxLag()), ms (onTheCable (since, wireRate)))
            << "piece " << k << " went out too early";
        since += calls[k].size;
    }
    EXPECT_GE (ms (end - start), ms (throughTheCable (start, calls, wireRate) - start)) << "returned before the message was through";
}

// On the real clock, a stop ends the wait between pieces at once: a closing port returns then, a
// message given up once its end is through (a second a piece here: about 1 s, not the 3 s of the
// whole message).
TEST (SysExPacer, AStopEndsTheWaitForTheCableAtOnce)
{
    for (const auto stopBy : { WriteStop::port, WriteStop::message })
    {
        SCOPED_TRACE (stopBy == WriteStop::message ? "given up" : "port closing");
        constexpr int pace = 256;
        const Bytes message (3 * 256, 0x22);
        const SysExPacer pacer (pace, 256);
        std::atomic<WriteStop> stop { WriteStop::none };
        int pieces = 0;

        const auto start = Clock::now();
        pacer.write (message.data(), message.size(), stop, [&] (const uint8_t*, size_t, SysExPacer::PieceRole)
        {
            if (++pieces == 1)
                stop = stopBy;
            return true;
        });
        const auto took = Clock::now() - start;

        EXPECT_EQ (2, pieces);   // the first piece and the end
        if (stopBy == WriteStop::port)
        {
            EXPECT_LT (ms (took), 500.0);
        }
        else
        {
            EXPECT_GE (ms (took), ms (onTheCable (257, pace)));
            EXPECT_LT (ms (took), 2000.0);
        }
    }
}
