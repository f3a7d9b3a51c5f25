// An idle program sleeps: the program itself on a private display with a library open and nothing
// happening, with and without a window manager. All its threads together are woken at most 20
// times a second (sleeps they took, over 10 s of the real clock, once it has settled), and none of
// them is awake (running, or ready to run and waiting for a processor) most of the time, which a
// thread that spins is all of it, however few its sleeps and however busy the machine:
// - while a window of another program has the keyboard focus (before, timers polling the X
//   library's queue, the pointer and the window's repaints woke it some 600 times a second);
// - in front, with the pointer resting on the program list and then on the tuning page, each
//   shown by a click on its tab (before, the tooltip window's and the desktop's looks at the
//   pointer woke it some 130 times a second);
// - with a dialog left open in front (the preferences, the about box, an error message, the
//   transfer window at its end, the file chooser), and at most 60 times a second with a menu left
//   open, whose framework timer follows the pointer 20 times a second (before, the modal loop's
//   1 ms naps woke it some 800 times a second, and an open menu some 150). The file chooser's
//   caret blinks while this is measured, within 10 s of its opening, at some 3 wake-ups a blink
//   (before, some 16: each blink was two timer callbacks, the caret's and its window's paint 10 ms
//   later, the paint's completion woke the message thread once more, and its folder list's thread
//   woke every 500 ms for nothing: 30 to 40 a second in all).
//   Each still closes with its key at once: the key is read within a second of its press (a
//   message loop that reads its input only every 1.9 s is late), and the close follows as it is
//   read, not at the next of the message loop's timed wake-ups.

#include "support/BlinkGaps.h"
#include "support/IdleProgram.h"

#include <gtest/gtest.h>

using Manager = qztest::FramedDisplay::WindowManager;

namespace
{
constexpr int perSecond = 20;
// Of the time measured, the share one of the program's threads may be awake: an idle one is some
// 1 % (a blinking caret's thread, beside 50 busy processes), and up to 30 % beside 100 busy
// processes, where it waits long for a processor at each wake-up; a thread that spins is 100 %.
constexpr double awakeAtMost = 0.75;
// From a key's press to the program's word that it has read it: some 0.01 s, up to 0.3 s seen
// beside 70 busy processes on 8 cores; an input read only every 1.9 s is read up to 1.9 s late.
constexpr double readWithinSeconds = 1.0;

void expectAsleep (qztest::IdleProgram& program, const char* what, int atMostPerSecond = perSecond, double seconds = 10.0)
{
    SCOPED_TRACE (what);
    const auto idle = program.measure (seconds);
    ASSERT_TRUE (program.isRunning()) << program.getProgramLog();
    const auto details = [&]
    {
        return juce::String (idle.wakeUps) + " wake-ups in " + juce::String (idle.seconds, 2) + " s, "
             + juce::String (idle.processorMs, 1) + " ms run and " + juce::String (idle.waitingMs, 1)
             + " ms waiting for a processor, by thread:\n" + idle.byThread;
    };
    std::printf ("MEASURE %s: %.1f wake-ups a second, a thread awake at most %.1f %% of the time\n", what, idle.perSecond(),
                 idle.mostAwakeShare * 100);
    EXPECT_LE (idle.wakeUps, atMostPerSecond * idle.seconds) << details();
    EXPECT_LE (idle.mostAwakeShare, awakeAtMost) << "a thread was awake that share of the time: " << details();
}

class IdleWakeUpsTest : public ::testing::TestWithParam<Manager>
{
protected:
    void SetUp() override
    {
        if (program.getMissing().isNotEmpty())
            GTEST_SKIP() << program.getMissing().toStdString();
        const auto problem = program.start (perSecond);
        ASSERT_TRUE (problem.isEmpty()) << problem;
    }

    qztest::IdleProgram program { GetParam() };
};

constexpr int programListTab = 0, tuningTab = 5;
} // namespace

TEST_P (IdleWakeUpsTest, WithALibraryOpenAndNothingToDoTheProgramWakesAtMostTwentyTimesASecond)
{
    expectAsleep (program, "another window focused");
}

TEST_P (IdleWakeUpsTest, InFrontWithThePointerRestingOnAPageTheProgramWakesAtMostTwentyTimesASecond)
{
    for (const auto& [tab, what] : { std::pair (programListTab, "the program list"), std::pair (tuningTab, "the tuning page") })
    {
        const auto problem = program.showPageInFront (tab, perSecond);
        ASSERT_TRUE (problem.isEmpty()) << what << ": " << problem;
        expectAsleep (program, what);
    }
}

TEST_P (IdleWakeUpsTest, WithADialogOrAMenuLeftOpenTheProgramSleepsAndTheKeyThatClosesItActsAtOnce)
{
    using Open = qztest::IdleProgram::LeftOpen;
    struct Case
    {
        Open what;
        const char* name;
        int atMostPerSecond;
    };
    const Case cases[] = {
        { Open::preferences, "the preferences", perSecond },
        { Open::aboutBox,    "the about box", perSecond },
        { Open::alert,       "an error message", perSecond },
        { Open::transferEnd, "the transfer window at its end", perSecond },
        { Open::fileMenu,    "the File menu", 60 },
        { Open::fileChooser, "the file chooser", perSecond },
    };

    for (const auto& c : cases)
    {
        // The framework's own chooser, with its caret; a desktop's is another program.
        if (c.what == Open::fileChooser && juce::FileChooser::isPlatformDialogAvailable())
            continue;

        const auto problem = program.open (c.what, c.atMostPerSecond);
        ASSERT_TRUE (problem.isEmpty()) << c.name << ": " << problem;
        expectAsleep (program, c.name, c.atMostPerSecond, 5.0);

        // Its file-name field has the focus. Its caret stops blinking, shown, 10 s after it was
        // placed, as on the desktops (it blinked some 50 wake-ups a second away for as long as the
        // chooser stayed open); a letter typed places it again, and it blinks again, every 0.38 s.
        // A late blink (a busy machine) or a look that misses one makes gaps longer, not the quickest.
        if (c.what == Open::fileChooser)
        {
            ASSERT_TRUE (program.typeInto (c.what, 'a')) << c.name << " is not shown";
            const auto changes = program.timesOfChangesOnTheScreen (c.what, 8.0, 7);
            ASSERT_TRUE (changes.has_value()) << c.name << " is not shown";
            ASSERT_GE (changes->size(), 4u) << "the caret blinked " << changes->size() << " times in 8 s";
            EXPECT_LE (qztest::lowerQuartileGap (*changes), qztest::caretBlinkSeconds * 1.6)
                << "the caret blinked at " << qztest::describeGaps (*changes);
        }

        const auto closed = program.closeWithItsKey (c.what);
        std::printf ("MEASURE %s: its key read %.3f s and the window gone %.3f s after the press\n", c.name, closed.readSeconds,
                     closed.goneSeconds);
        EXPECT_TRUE (closed.problem.isEmpty()) << c.name << ": " << closed.problem;
        EXPECT_LE (closed.readSeconds, readWithinSeconds) << c.name << ": its key was read " << closed.readSeconds << " s after its press";
    }
}

// A window manager kept from running (a busy machine) while a new window of the program is made:
// the window waits to be framed, looked for often only in its first two seconds, then at the events
// that come to the program's windows (before, 5 looks a second woke the program some 40 times a
// second for a whole minute). Once the window manager goes on, the window is framed and shown.
TEST (IdleWakeUpsWhileTheWindowManagerIsStopped, TheProgramWaitingForANewWindowToBeFramedWakesAtMostTwentyTimesASecond)
{
    qztest::IdleProgram program (Manager::openbox);
    if (program.getMissing().isNotEmpty())
        GTEST_SKIP() << program.getMissing().toStdString();
    auto problem = program.start (perSecond);
    ASSERT_TRUE (problem.isEmpty()) << problem;
    problem = program.openPresetWindowWhileTheWindowManagerIsStopped (perSecond);
    ASSERT_TRUE (problem.isEmpty()) << problem;

    expectAsleep (program, "a new window waiting to be framed", perSecond, 5.0);

    problem = program.resumeTheWindowManager();
    EXPECT_TRUE (problem.isEmpty()) << problem;
}

INSTANTIATE_TEST_SUITE_P (WithAndWithoutWindowManager, IdleWakeUpsTest, ::testing::Values (Manager::none, Manager::openbox),
                          [] (const auto& info) { return info.param == Manager::none ? "Bare" : "Framed"; });
