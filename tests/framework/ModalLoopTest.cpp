// The framework's modal loop, as this build changes it (cmake/FrameworkPatches.cmake), waits for
// the next event instead of napping 1 ms at a time (some 1000 wake-ups a second of the message
// thread while a dialog waits for the user). What comes meanwhile is still handled at once: a
// message another thread posts (a transfer's progress), a timer (a caret's blink), and the
// message that ends the modal component; a loop whose component ended while another loop ran
// inside it ends once that one is done. Real clock, the same patched framework the program links;
// what the message thread did while it waited is read from the kernel's counts of its sleeps and
// of its time, which see any loop, the framework's own too.

#include "support/FramedDisplay.h"
#include "support/SpawnedProcess.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace juce
{
// The framework's hook, told as the message loop goes to wait for its next event (see
// cmake/FrameworkPatches.cmake).
extern void (*juce_messageLoopWaits)();
} // namespace juce

namespace
{
using Clock = std::chrono::steady_clock;

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

class CountingTimer final : public juce::Timer
{
public:
    ~CountingTimer() override { stopTimer(); }
    void timerCallback() override { ++fires; }
    int fires = 0;
};

// Runs a function once, after a delay, unless it goes first.
class Later final : private juce::Timer
{
public:
    Later (int delayMs, std::function<void()> toRun) : run (std::move (toRun)) { startTimer (delayMs); }
    ~Later() override { stopTimer(); }

private:
    void timerCallback() override
    {
        stopTimer();
        run();
    }

    std::function<void()> run;
};

// A window on the desktop that a modal loop runs for.
struct ModalWindow : juce::Component
{
    ModalWindow()
    {
        setSize (100, 100);
        addToDesktop (0);
        setVisible (true);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::grey);
        painted = true;
    }

    // Runs the message loop until the window's first events (its mapping, its first paint) are
    // over, at most 10 s: on a busy machine the server takes long to answer, and a measure that
    // began before would count that wait.
    void settle()
    {
        for (const auto end = juce::Time::getMillisecondCounter() + 10000; ! painted && juce::Time::getMillisecondCounter() < end;)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    bool painted = false;
};

// Counts the message loop's waits for an event (a look at what has come already is none) while it
// lives.
class LoopWaits final
{
public:
    LoopWaits()
    {
        count = 0;
        juce::juce_messageLoopWaits = [] { ++count; };
    }

    ~LoopWaits() { juce::juce_messageLoopWaits = nullptr; }
    int get() const { return count; }

private:
    static inline int count = 0;   // message thread only
};

// The times the calling thread went to sleep so far (its voluntary context switches), each ended
// by something: the clock, an event, a lock let go. A thread made to give up its processor to
// another is not counted.
long long sleepsOfThisThread()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// Where a thread of this process spent its time, as the kernel counts it: running, and ready to
// run but kept waiting for a processor (which a busy machine makes long). The rest it slept.
struct ThreadTimes
{
    double ranMs = 0, keptWaitingMs = 0;
    bool counted = false;   // the kernel keeps these counts (schedstat)

    static ThreadTimes of (const juce::String& task)
    {
        const auto fields = juce::StringArray::fromTokens (
            juce::File ("/proc/self/task/" + task + "/schedstat").loadFileAsString(), true);
        if (fields.size() < 2)
            return {};
        return { (double) fields[0].getLargeIntValue() / 1.0e6, (double) fields[1].getLargeIntValue() / 1.0e6, true };
    }

    ThreadTimes operator- (const ThreadTimes& before) const
    {
        return { ranMs - before.ranMs, keptWaitingMs - before.keptWaitingMs, counted && before.counted };
    }
};

juce::String thisThread()
{
    return juce::String ((int) ::gettid());
}

// The framework's timer thread, which the message loop starts once a timer runs (so the loop is
// run until it is there); empty when it did not come within 10 s.
juce::String startedTimerThread()
{
    for (const auto end = Clock::now() + std::chrono::seconds (10); Clock::now() < end;)
    {
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            if (task.getChildFile ("comm").loadFileAsString().trim() == "JUCE Timer")
                return task.getFileName();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return {};
}

// A test that measures the message thread runs again, alone, in a process of its own on an X
// server of its own: on the tests' shared display the windows of the tests beside it send the
// thread events (the framework listens on the root window), each a wake-up and a round trip to
// the server, some 350 a second under the whole suite. There nothing wakes it or keeps it busy
// that the test did not cause.
constexpr const char* ownDisplayVariable = "QZ_TEST_ON_A_DISPLAY_OF_ITS_OWN";

bool isOnADisplayOfItsOwn()
{
    return juce::SystemStats::getEnvironmentVariable (ownDisplayVariable, {}).isNotEmpty();
}

// Runs the current test again there and reports its failures as this one's; what it measured is
// printed.
void runOnADisplayOfItsOwn()
{
    const qztest::FramedDisplay display (qztest::FramedDisplay::WindowManager::none);
    if (display.getMissing().isNotEmpty())
        GTEST_SKIP() << display.getMissing().toStdString();
    ASSERT_TRUE (display.getProblem().isEmpty()) << display.getProblem();

    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto log = display.getFolder().getChildFile ("test.log");
    qztest::SpawnedProcess run;
    ASSERT_TRUE (run.start ({ juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                              juce::String ("--gtest_filter=") + test->test_suite_name() + "." + test->name() },
                            { { "DISPLAY", display.getName().toStdString() }, { ownDisplayVariable, "1" } }, log));
    const auto exitCode = run.waitForExit (120000);
    const auto output = log.loadFileAsString();
    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.startsWith ("measured: "))
            std::printf ("%s\n", line.toRawUTF8());
    EXPECT_EQ (exitCode, std::optional<int> (0)) << run.describeEnd() << ":\n" << output;
}

// Far less than the 2 s the loop's wait for an event may last, far more than a busy machine takes
// to run a thread that was woken.
constexpr double atOnceMs = 500.0;
} // namespace

// While nothing comes the loop sleeps: once until the message that ends it, and a few times for
// the window's own events. The framework's loop napped 1 ms at a time, and its modal loop woke
// every 20 ms. The length of the sleeps tells them apart on a busy machine too, which keeps a
// woken thread waiting for a processor: a napping loop then naps less often, but each nap still
// lasts a millisecond (the kernel counts the wait for a processor apart). A loop that spins
// instead sleeps not at all, and runs whenever it may.
TEST (ModalLoop, SleepsUntilTheNextEventWhileNothingComes)
{
    if (! isOnADisplayOfItsOwn())
        return runOnADisplayOfItsOwn();

    ModalWindow window;
    // Ends the loop should the message that ends it never be handled, so that the test fails
    // rather than hangs. (Made first: the framework starts its timer thread from a message.)
    const Later guard (20000, [&window] { window.exitModalState (-1); });
    window.settle();

    static constexpr int silenceMs = 600;
    window.enterModalState (false);
    const auto sleepsBefore = sleepsOfThisThread();
    const auto timesBefore = ThreadTimes::of (thisThread());
    const auto start = Clock::now();
    std::thread ender ([&window]
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (silenceMs));
        juce::MessageManager::callAsync ([&window] { window.exitModalState (7); });
    });
    const int result = window.runModalLoop();
    const auto sleeps = sleepsOfThisThread() - sleepsBefore;
    const auto times = ThreadTimes::of (thisThread()) - timesBefore;
    const auto waitedMs = millisecondsSince (start);
    ender.join();

    EXPECT_EQ (result, 7);
    ASSERT_TRUE (times.counted) << "the kernel keeps no times of threads";
    const auto asleepMs = waitedMs - times.ranMs - times.keptWaitingMs;
    const auto described = std::to_string (sleeps) + " sleeps in " + std::to_string ((int) waitedMs) + " ms of silence: asleep "
                            + std::to_string ((int) asleepMs) + " ms, running " + std::to_string ((int) times.ranMs)
                            + " ms, kept waiting " + std::to_string ((int) times.keptWaitingMs) + " ms";
    std::printf ("measured: %s\n", described.c_str());
    EXPECT_GE (sleeps, 1) << described;
    EXPECT_GE (asleepMs, 50.0 * (double) sleeps) << described;
    EXPECT_LT (times.ranMs, asleepMs) << described;
}

// A message another thread posts is handled at once, the one that ends the modal component too:
// as soon as the message thread, woken by it, gets a processor (on a busy machine it is kept
// waiting for one, which is not the loop's doing and not counted against it).
TEST (ModalLoop, HandlesMessagesFromAnotherThreadAndItsEndAtOnce)
{
    if (! isOnADisplayOfItsOwn())
        return runOnADisplayOfItsOwn();

    ModalWindow window;
    // Ends the loop should the thread's last message never be handled, so that the test fails
    // rather than hangs.
    const Later guard (20000, [&window] { window.exitModalState (-1); });
    window.settle();

    constexpr int postsMs = 150, posts = 6;   // about a second of waiting
    const auto messageThread = thisThread();
    std::mutex delaysLock;
    // From a post on the other thread to its handling, less the time the message thread was kept
    // waiting meanwhile.
    std::vector<double> delays;
    std::atomic<bool> stop { false };

    // A message that notes its delay, and with 'result' ends the loop.
    const auto post = [&] (std::optional<int> result)
    {
        const auto keptWaitingMs = ThreadTimes::of (messageThread).keptWaitingMs;
        const auto posted = Clock::now();
        juce::MessageManager::callAsync ([&, result, keptWaitingMs, posted]
        {
            const auto delayMs = millisecondsSince (posted) - (ThreadTimes::of (messageThread).keptWaitingMs - keptWaitingMs);
            {
                const std::lock_guard<std::mutex> guard (delaysLock);
                delays.push_back (delayMs);
            }
            if (result)
                window.exitModalState (*result);
        });
    };

    window.enterModalState (false);
    std::thread poster ([&]
    {
        for (int i = 0; i < posts && ! stop; ++i)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (postsMs));
            post ({});
        }
        post (7);
    });

    const int result = window.runModalLoop();
    stop = true;
    poster.join();

    EXPECT_EQ (result, 7);
    ASSERT_TRUE (ThreadTimes::of (messageThread).counted) << "the kernel keeps no times of threads";
    ASSERT_EQ (delays.size(), (size_t) posts + 1);
    std::printf ("measured: the longest delay of a message %.0f ms\n", *std::max_element (delays.begin(), delays.end()));
    for (const auto delay : delays)
        EXPECT_LT (delay, atOnceMs);
}

// A timer's turns (a caret's blink) are handled as they come due: ten a second. A turn is late by
// as long as the timer thread and the message thread were kept waiting for a processor, which on
// a busy machine is much of the wait; a timer whose turns the loop lost or held back gets fewer
// however busy the machine is. So two turns at least are asked for in each 300 ms of the wait
// that the two threads were not kept waiting.
TEST (ModalLoop, HandlesATimersTurnsAsTheyComeDue)
{
    if (! isOnADisplayOfItsOwn())
        return runOnADisplayOfItsOwn();

    ModalWindow window;
    CountingTimer blink;
    blink.startTimer (100);
    const auto timerThread = startedTimerThread();
    ASSERT_TRUE (timerThread.isNotEmpty()) << "the timer thread did not start";
    const Later guard (20000, [&window] { window.exitModalState (-1); });
    window.settle();

    static constexpr int waitMs = 1000;
    window.enterModalState (false);
    blink.fires = 0;
    const auto messageThreadBefore = ThreadTimes::of (thisThread()), timerThreadBefore = ThreadTimes::of (timerThread);
    const auto start = Clock::now();
    std::thread ender ([&window]
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (waitMs));
        juce::MessageManager::callAsync ([&window] { window.exitModalState (7); });
    });
    const int result = window.runModalLoop();
    const auto waitedMs = millisecondsSince (start);
    const auto messageThread = ThreadTimes::of (thisThread()) - messageThreadBefore;
    const auto timerThreadTimes = ThreadTimes::of (timerThread) - timerThreadBefore;
    const auto fires = blink.fires;
    ender.join();

    EXPECT_EQ (result, 7);
    ASSERT_TRUE (messageThread.counted && timerThreadTimes.counted) << "the kernel keeps no times of threads";
    const auto keptWaitingMs = messageThread.keptWaitingMs + timerThreadTimes.keptWaitingMs;
    const auto described = std::to_string (fires) + " timer turns in " + std::to_string ((int) waitedMs)
                           + " ms, the threads kept waiting " + std::to_string ((int) keptWaitingMs) + " ms";
    std::printf ("measured: %s\n", described.c_str());
    EXPECT_GE ((double) fires, (waitedMs - keptWaitingMs) / 150.0) << described;
}

// The outer loop's component ended while an inner loop runs (a transfer's end closing the dialog
// behind a question): once the inner loop is done the outer one ends too, with no wait for another
// event between (which, with nothing more to come, would last until the next one).
TEST (ModalLoop, ALoopWhoseComponentEndedDuringAnInnerLoopEndsOnceTheInnerOneIsDone)
{
    ModalWindow outer;
    const LoopWaits waits;
    int innerResult = 0, waitsWhenInnerDone = -1;

    juce::MessageManager::callAsync ([&]
    {
        ModalWindow inner;
        const Later endOuter (100, [&outer] { outer.exitModalState (5); });
        const Later endInner (200, [&inner] { inner.exitModalState (3); });
        innerResult = inner.runModalLoop();
        waitsWhenInnerDone = waits.get();
    });
    const Later guard (20000, [&outer] { outer.exitModalState (-1); });

    EXPECT_EQ (outer.runModalLoop(), 5);
    EXPECT_EQ (innerResult, 3);
    EXPECT_EQ (waits.get(), waitsWhenInnerDone) << "the outer loop waited for another event once the inner one was done";
}
