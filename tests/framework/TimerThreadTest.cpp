// The framework's timer thread, as this build changes it (cmake/FrameworkPatches.cmake), sleeps
// until its next timer is due. A timer started or restarted while it sleeps is still due a whole
// interval after its start: before, it was charged with the time the thread had slept until then
// and fired up to its whole interval early (at once beside a 60 s timer). Real clock, the same
// patched framework the program links.

#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int intervalMs = 1000;
constexpr int sleptBeforeTheStartMs = 700;   // the timer thread's sleep before the timer starts
constexpr int grainMs = 3;                   // the millisecond counter's grain, and a little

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
enum class Start { fromTheMessageThread, fromAnotherThread, againWhileRunning };

struct Case
{
    const char* name;
    Beside beside;
    Start start;
};

void PrintTo (const Case& c, std::ostream* os) { *os << c.name; }

class TimerThreadTest : public ::testing::TestWithParam<Case> {};

void pumpFor (int ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds (ms);
    qztest::pumpUntil ([end] { return Clock::now() >= end; }, ms + 10000);
}
} // namespace

TEST_P (TimerThreadTest, ATimerStartedWhileTheThreadSleepsFiresNoEarlierThanItsInterval)
{
    const auto& c = GetParam();
    IdleTimer longTimer, waker;
    StampingTimer timer;

    // The thread makes a pass now (a timer started wakes it, and starts it the first time), then
    // sleeps: for the long timer's 60 s, else with nothing to wait for.
    if (c.beside == Beside::aLongTimer)
        longTimer.startTimer (60000);
    else if (c.start == Start::againWhileRunning)
        timer.startTimer (intervalMs);
    else
        waker.startTimer (100000);
    pumpFor (50);
    waker.stopTimer();
    if (c.beside == Beside::aLongTimer && c.start == Start::againWhileRunning)
        timer.startTimer (intervalMs);
    pumpFor (sleptBeforeTheStartMs);

    const auto startedAt = Clock::now();
    if (c.start == Start::fromAnotherThread)
        std::thread ([&timer] { timer.startTimer (intervalMs); }).join();
    else
        timer.startTimer (intervalMs);

    ASSERT_TRUE (qztest::pumpUntil ([&timer] { return timer.firedAt.has_value(); }, 10000)) << "the timer never fired";
    const auto firedAfterMs = std::chrono::duration_cast<std::chrono::milliseconds> (*timer.firedAt - startedAt).count();
    EXPECT_GE (firedAfterMs, intervalMs - grainMs) << "a " << intervalMs << " ms timer fired " << firedAfterMs << " ms after its start";
}

INSTANTIATE_TEST_SUITE_P (StartedOrRestarted, TimerThreadTest, ::testing::Values (
    Case { "Alone",                                Beside::nothing,    Start::fromTheMessageThread },
    Case { "BesideALongTimer",                     Beside::aLongTimer, Start::fromTheMessageThread },
    Case { "BesideALongTimerFromAnotherThread",    Beside::aLongTimer, Start::fromAnotherThread },
    Case { "RestartedWhileRunningAlone",           Beside::nothing,    Start::againWhileRunning },
    Case { "RestartedWhileRunningBesideALongTimer", Beside::aLongTimer, Start::againWhileRunning }),
    [] (const auto& info) { return std::string (info.param.name); });
