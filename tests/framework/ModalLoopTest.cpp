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

namespace juce
{
extern void (*juce_messageLoopWokeForNothing)();
}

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

// Counts the message loop's waits that came back with nothing to dispatch, from its making on.
class TurnsForNothing final
{
public:
    TurnsForNothing()
    {
        count = 0;
        juce::juce_messageLoopWokeForNothing = [] { ++count; };
    }

    ~TurnsForNothing() { juce::juce_messageLoopWokeForNothing = nullptr; }
    int get() const { return count; }

private:
    static inline int count = 0;   // message thread only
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
    const TurnsForNothing turnsForNothing;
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
    const auto emptyTurns = turnsForNothing.get();
    stop = true;
    poster.join();
    blink.stopTimer();

    EXPECT_EQ (result, 7);
    ASSERT_EQ (latencies.size(), (size_t) posts + 1);
    for (const auto latency : latencies)
        EXPECT_LT (latency, atOnceMs);

    // The timer's turns were handled while the loop waited: a loop deaf to them handled none. How
    // many of its ten a second came is up to the machine (4 in 1.4 s at a load of 75).
    EXPECT_GE (blink.fires, 1) << "in " << waitedMs << " ms";

    // Woken only by what came (the messages, the timer's turns, the window's own events and those
    // other programs on the display cause): the napping loop came back with nothing some 1000
    // times a second, and still 100 times with each nap stretched tenfold by a busy machine.
    EXPECT_LT (emptyTurns, (int) (waitedMs / 100.0)) << emptyTurns << " turns with nothing to dispatch in " << waitedMs << " ms";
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
