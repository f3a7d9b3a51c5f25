// The framework's modal loop, as this build changes it (cmake/FrameworkPatches.cmake), waits for
// the next event instead of napping 1 ms at a time (some 1000 wake-ups a second of the message
// thread while a dialog waits for the user). What comes meanwhile is still handled at once: a
// message another thread posts (a transfer's progress), a timer (a caret's blink), and the
// message that ends the modal component; a loop whose component ended while another loop ran
// inside it ends once that one is done. Real clock, the same patched framework the program links.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// The times the calling thread has gone to sleep so far (its voluntary context switches): each
// is a wait that something ended. Those it was made to give up its core for, which a busy machine
// adds, are not counted.
long long switchesOfThisThread()
{
    for (const auto& line : juce::StringArray::fromLines (juce::File ("/proc/thread-self/status").loadFileAsString()))
        if (line.startsWith ("voluntary_ctxt_switches:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
    return 0;
}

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
};

constexpr int postsMs = 150, posts = 6;   // about a second of waiting
// Far less than the 2 s the loop's wait for an event may last, far more than a busy machine takes
// to run a thread that was woken.
constexpr double atOnceMs = 500.0;
} // namespace

TEST (ModalLoop, WaitsForTheNextEventAndHandlesMessagesTimersAndItsEndAtOnce)
{
    ModalWindow window;
    CountingTimer blink;

    std::mutex latenciesLock;
    std::vector<double> latencies;   // from a post on the other thread to its handling
    std::atomic<bool> stop { false };

    window.enterModalState (false);
    blink.startTimer (100);
    const auto switchesBefore = switchesOfThisThread();
    const auto start = Clock::now();

    std::thread poster ([&]
    {
        for (int i = 0; i < posts && ! stop; ++i)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (postsMs));
            const auto posted = Clock::now();
            juce::MessageManager::callAsync ([&, posted]
            {
                const std::lock_guard<std::mutex> guard (latenciesLock);
                latencies.push_back (millisecondsSince (posted));
            });
        }
        const auto posted = Clock::now();
        juce::MessageManager::callAsync ([&window, &latencies, &latenciesLock, posted]
        {
            {
                const std::lock_guard<std::mutex> guard (latenciesLock);
                latencies.push_back (millisecondsSince (posted));
            }
            window.exitModalState (7);
        });
    });

    // Ends the loop should the thread's last message never be handled, so that the test fails
    // rather than hangs.
    const Later guard (20000, [&window] { window.exitModalState (-1); });

    const int result = window.runModalLoop();
    const auto waitedMs = millisecondsSince (start);
    const auto switches = switchesOfThisThread() - switchesBefore;
    stop = true;
    poster.join();
    blink.stopTimer();

    EXPECT_EQ (result, 7);
    ASSERT_EQ (latencies.size(), (size_t) posts + 1);
    for (const auto latency : latencies)
        EXPECT_LT (latency, atOnceMs);

    // Ten blinks a second, each handled as it comes (at least half of them, on a busy machine).
    EXPECT_GE (blink.fires, (int) (waitedMs / 100.0 / 2.0)) << "in " << waitedMs << " ms";

    // Woken for what came (the messages, the timer's turns, the window's paints), not by the
    // clock: the napping loop slept about once a millisecond. A busy machine adds waits for locks
    // the other threads hold (up to some 140 a second seen), so the bound is a quarter of the naps.
    EXPECT_LT (switches, (long long) (waitedMs / 4.0)) << switches << " context switches in " << waitedMs << " ms";
}

// The outer loop's component ended while an inner loop runs (a transfer's end closing the dialog
// behind a question): once the inner loop is done the outer one ends too, with nothing more to come.
TEST (ModalLoop, ALoopWhoseComponentEndedDuringAnInnerLoopEndsOnceTheInnerOneIsDone)
{
    ModalWindow outer;
    int innerResult = 0;
    Clock::time_point innerDone;

    juce::MessageManager::callAsync ([&]
    {
        ModalWindow inner;
        const Later endOuter (100, [&outer] { outer.exitModalState (5); });
        const Later endInner (200, [&inner] { inner.exitModalState (3); });
        innerResult = inner.runModalLoop();
        innerDone = Clock::now();
    });
    const Later guard (20000, [&outer] { outer.exitModalState (-1); });

    EXPECT_EQ (outer.runModalLoop(), 5);
    EXPECT_EQ (innerResult, 3);
    EXPECT_LT (millisecondsSince (innerDone), atOnceMs);
}
