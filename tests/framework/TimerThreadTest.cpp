// The framework's timer thread, as this build changes it (cmake/FrameworkPatches.cmake), sleeps
// until its next timer is due. A timer started or restarted while it sleeps is still due a whole
// interval after its start: before, it was charged with the time the thread had slept until then
// and fired up to its whole interval early (at once beside a 60 s timer). Nor may a timer fire
// late: the thread must wake for each one, also for one started again from its own callback and
// for each of several due at once. Real clock, the same patched framework the program links.

#include "support/MessageLoop.h"
#include "support/ThreadSleeps.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

constexpr int intervalMs = 3000;
constexpr int sleptBeforeTheStartMs = 700;   // the timer thread's sleep before the timer starts
constexpr int grainMs = 3;                   // the millisecond counter's grain, and a little
// How late a timer may fire: less than an interval, so that one the thread wakes for a whole sleep
// late (an interval, the long timer's 60 s) fails, and about twice what a busy machine keeps the
// timer thread and the message thread from running (up to 1.3 s seen beside three busy threads per
// core and other test runs: a load of 50 on 8 cores).
constexpr int lateMs = 2500;
// What a callback does before it starts its timer again: less than the 300 ms after which the
// thread, still waiting for the callbacks to end, takes its message for lost and makes a pass.
constexpr int callbackWorkMs = 150;

// When a timer was started: just before the call (it is due no earlier than an interval after
// that) and just after it (it is due no later than an interval after that).
struct Start
{
    Clock::time_point before, after;
};

// A timer fired neither early nor late after its start.
void expectInTime (const Start& start, Clock::time_point firedAt, const std::string& what)
{
    const auto earliest = std::chrono::duration_cast<Ms> (firedAt - start.before).count();
    const auto latest = std::chrono::duration_cast<Ms> (firedAt - start.after).count();
    std::printf ("MEASURE %s %lld %lld\n", what.c_str(), (long long) earliest, (long long) latest);
    EXPECT_GE (earliest, intervalMs - grainMs) << what << ": a " << intervalMs << " ms timer fired " << earliest << " ms after its start";
    EXPECT_LE (latest, intervalMs + lateMs) << what << ": a " << intervalMs << " ms timer fired " << latest << " ms after its start";
}

void pumpFor (int ms)
{
    const auto end = Clock::now() + Ms (ms);
    qztest::pumpUntil ([end] { return Clock::now() >= end; }, ms + 10000);
}

class StampingTimer final : public juce::Timer
{
public:
    ~StampingTimer() override { stopTimer(); }

    void timerCallback() override
    {
        stopTimer();
        firedAt = Clock::now();
    }

    std::optional<Clock::time_point> firedAt;   // message thread only
};

class IdleTimer final : public juce::Timer
{
public:
    ~IdleTimer() override { stopTimer(); }
    void timerCallback() override {}
};

enum class Beside { nothing, aLongTimer };
enum class StartedHow { fromTheMessageThread, fromAnotherThread, againWhileRunning };

struct Case
{
    const char* name;
    Beside beside;
    StartedHow start;
};

void PrintTo (const Case& c, std::ostream* os) { *os << c.name; }

class TimerThreadTest : public ::testing::TestWithParam<Case> {};
} // namespace

TEST_P (TimerThreadTest, ATimerStartedWhileTheThreadSleepsFiresAfterItsInterval)
{
    const auto& c = GetParam();
    IdleTimer longTimer, waker;
    StampingTimer timer;

    // The thread makes a pass now (a timer started wakes it, and starts it the first time), then
    // sleeps: for the long timer's 60 s, else with nothing to wait for.
    if (c.beside == Beside::aLongTimer)
        longTimer.startTimer (60000);
    else if (c.start == StartedHow::againWhileRunning)
        timer.startTimer (intervalMs);
    else
        waker.startTimer (100000);
    pumpFor (50);
    waker.stopTimer();
    if (c.beside == Beside::aLongTimer && c.start == StartedHow::againWhileRunning)
        timer.startTimer (intervalMs);
    pumpFor (sleptBeforeTheStartMs);

    Start start;
    start.before = Clock::now();
    if (c.start == StartedHow::fromAnotherThread)
        std::thread ([&timer] { timer.startTimer (intervalMs); }).join();
    else
        timer.startTimer (intervalMs);
    start.after = Clock::now();

    ASSERT_TRUE (qztest::pumpUntil ([&timer] { return timer.firedAt.has_value(); }, 10000)) << "the timer never fired";
    expectInTime (start, *timer.firedAt, c.name);
}

INSTANTIATE_TEST_SUITE_P (StartedOrRestarted, TimerThreadTest, ::testing::Values (
    Case { "Alone",                                 Beside::nothing,    StartedHow::fromTheMessageThread },
    Case { "BesideALongTimer",                      Beside::aLongTimer, StartedHow::fromTheMessageThread },
    Case { "BesideALongTimerFromAnotherThread",     Beside::aLongTimer, StartedHow::fromAnotherThread },
    Case { "RestartedWhileRunningAlone",            Beside::nothing,    StartedHow::againWhileRunning },
    Case { "RestartedWhileRunningBesideALongTimer", Beside::aLongTimer, StartedHow::againWhileRunning }),
    [] (const auto& info) { return std::string (info.param.name); });

namespace
{
// Fires; the first time, as the case says, works a while and starts itself again; else stops.
class RestartingTimer final : public juce::Timer
{
public:
    enum class Again { never, restarted, stoppedAndStarted };

    explicit RestartingTimer (Again a) : again (a) {}
    ~RestartingTimer() override { stopTimer(); }

    void start()
    {
        Start start;
        start.before = Clock::now();
        startTimer (intervalMs);
        start.after = Clock::now();
        starts.push_back (start);
    }

    void timerCallback() override
    {
        firedAt.push_back (Clock::now());
        if (again == Again::never || firedAt.size() > 1)
        {
            stopTimer();
            return;
        }
        std::this_thread::sleep_for (Ms (callbackWorkMs));
        if (again == Again::stoppedAndStarted)
            stopTimer();
        start();
    }

    const Again again;
    std::vector<Start> starts;                 // message thread only
    std::vector<Clock::time_point> firedAt;    // message thread only
};

struct CallbackCase
{
    const char* name;
    RestartingTimer::Again again;
    int timers;   // started together, with the same interval
};

void PrintTo (const CallbackCase& c, std::ostream* os) { *os << c.name; }

class TimerCallbackTest : public ::testing::TestWithParam<CallbackCase> {};
} // namespace

TEST_P (TimerCallbackTest, EachStartIsFollowedByOneFireAfterItsInterval)
{
    const auto& c = GetParam();
    std::vector<std::unique_ptr<RestartingTimer>> timers;
    for (int i = 0; i < c.timers; ++i)
        timers.push_back (std::make_unique<RestartingTimer> (c.again));
    for (auto& timer : timers)
        timer->start();

    const auto allFired = [&]
    {
        for (auto& timer : timers)
            if (timer->firedAt.size() < timer->starts.size())
                return false;
        return true;
    };
    ASSERT_TRUE (qztest::pumpUntil (allFired, 20000)) << "a timer did not fire after each start";
    pumpFor (intervalMs + lateMs);   // long enough for a fire more to show

    for (size_t i = 0; i < timers.size(); ++i)
    {
        const auto& timer = *timers[i];
        ASSERT_EQ (timer.firedAt.size(), timer.starts.size()) << "timer " << i << " fired " << timer.firedAt.size() << " times";
        for (size_t n = 0; n < timer.starts.size(); ++n)
            expectInTime (timer.starts[n], timer.firedAt[n], "timer " + std::to_string (i) + (n == 0 ? ", started" : ", started again"));
    }
}

INSTANTIATE_TEST_SUITE_P (Restarts, TimerCallbackTest, ::testing::Values (
    CallbackCase { "RestartedFromItsOwnCallback",    RestartingTimer::Again::restarted,         1 },
    CallbackCase { "StoppedAndStartedInOneCallback", RestartingTimer::Again::stoppedAndStarted, 1 },
    CallbackCase { "ThreeOfEqualInterval",           RestartingTimer::Again::never,             3 }),
    [] (const auto& info) { return std::string (info.param.name); });

namespace
{
class CountingTimer final : public juce::Timer
{
public:
    ~CountingTimer() override { stopTimer(); }
    void timerCallback() override { ++calls; }
    int calls = 0;   // message thread only
};
} // namespace

// Each callback costs the timer thread two sleeps: until its timer is due, and until the message
// thread has called it. Before, a third: with a timer due the thread first looked whether a call
// had come back meanwhile, a wait on an event with no time to wait, which still slept in the kernel.
TEST (TimerThreadSleeps, TheThreadSleepsTwiceForEachCallback)
{
    CountingTimer timer;
    timer.startTimer (50);
    ASSERT_TRUE (qztest::pumpUntil ([&] { return timer.calls >= 3; }, 60000)) << "the timer did not fire";
    const auto timerThread = qztest::ThreadSleeps::threadNamed ("JUCE Timer");
    ASSERT_TRUE (timerThread.has_value()) << "no timer thread";

    const auto sleptBefore = qztest::ThreadSleeps::of (*timerThread);
    const auto calledBefore = timer.calls;
    ASSERT_TRUE (qztest::pumpUntil ([&] { return timer.calls >= calledBefore + 40; }, 60000)) << "the timer stopped firing";
    const auto slept = *qztest::ThreadSleeps::of (*timerThread) - *sleptBefore;
    const auto calls = timer.calls - calledBefore;
    std::printf ("MEASURE the timer thread slept %lld times for %d callbacks\n", (long long) slept, calls);
    EXPECT_LE (slept, calls * 5 / 2) << "the timer thread slept " << slept << " times for " << calls << " callbacks";
}
