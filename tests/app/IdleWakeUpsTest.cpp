// An idle program sleeps: the program itself on a private display with a library open and nothing
// happening, with and without a window manager. All its threads together are woken at most 20
// times a second (sleeps they took, over 10 s of the real clock, once it has settled):
// - while a window of another program has the keyboard focus (before, timers polling the X
//   library's queue, the pointer and the window's repaints woke it some 600 times a second);
// - in front, with the pointer resting on the program list and then on the tuning page, each
//   shown by a click on its tab (before, the tooltip window's and the desktop's looks at the
//   pointer woke it some 130 times a second);
// - with a dialog left open in front (the preferences, the about box, an error message, the
//   transfer window at its end), and at most 60 times a second with a menu left open, whose
//   framework timer follows the pointer 20 times a second (before, the modal loop's 1 ms naps woke
//   it some 800 times a second, and an open menu some 150); with the file chooser open, at most
//   60 times a second, less often than the window's repaint timer would tick (before, some 800
//   times): its folder list has a thread of its own that looks at the folder twice a second (some
//   4 wake-ups a second, 8 in all once its caret has stopped), and its caret still blinks while
//   this is measured, within 10 s of the chooser's opening, each blink waking the framework's
//   timer thread some 12 times and the message thread some 4 (30 to 40 a second in all).
//   Each still closes with its key at once: as the key comes, not at the next of the message
//   loop's timed wake-ups.

#include "support/IdleProgram.h"

#include <gtest/gtest.h>

using Manager = qztest::FramedDisplay::WindowManager;

namespace
{
constexpr int perSecond = 20;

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

    void expectAsleep (const char* what, int atMostPerSecond = perSecond, double seconds = 10.0)
    {
        SCOPED_TRACE (what);
        const auto idle = program.measure (seconds);
        ASSERT_TRUE (program.isRunning()) << program.getProgramLog();
        EXPECT_LE (idle.wakeUps, atMostPerSecond * idle.seconds)
            << idle.wakeUps << " wake-ups in " << idle.seconds << " s, by thread:\n" << idle.byThread;
    }

    qztest::IdleProgram program { GetParam() };
};

constexpr int programListTab = 0, tuningTab = 5;
} // namespace

TEST_P (IdleWakeUpsTest, WithALibraryOpenAndNothingToDoTheProgramWakesAtMostTwentyTimesASecond)
{
    expectAsleep ("another window focused");
}

TEST_P (IdleWakeUpsTest, InFrontWithThePointerRestingOnAPageTheProgramWakesAtMostTwentyTimesASecond)
{
    for (const auto& [tab, what] : { std::pair (programListTab, "the program list"), std::pair (tuningTab, "the tuning page") })
    {
        const auto problem = program.showPageInFront (tab, perSecond);
        ASSERT_TRUE (problem.isEmpty()) << what << ": " << problem;
        expectAsleep (what);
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
        { Open::fileChooser, "the file chooser", 60 },
    };

    for (const auto& c : cases)
    {
        // The framework's own chooser, with its caret; a desktop's is another program.
        if (c.what == Open::fileChooser && juce::FileChooser::isPlatformDialogAvailable())
            continue;

        const auto problem = program.open (c.what, c.atMostPerSecond);
        ASSERT_TRUE (problem.isEmpty()) << c.name << ": " << problem;
        expectAsleep (c.name, c.atMostPerSecond, 5.0);

        // Its file-name field has the focus. Its caret has stopped blinking, shown, 10 s after it
        // was placed, as on the desktops (it blinked some 50 wake-ups a second away for as long as
        // the chooser stayed open); a letter typed places it again, and it blinks again, 2.6 times
        // a second: three blinks are looked for over 8 s, which a busy machine may need.
        if (c.what == Open::fileChooser)
        {
            ASSERT_TRUE (program.typeInto (c.what, 'a')) << c.name << " is not shown";
            const auto blinks = program.countChangesOnTheScreen (c.what, 8.0, 3);
            ASSERT_TRUE (blinks.has_value()) << c.name << " is not shown";
            EXPECT_GE (*blinks, 3) << "the caret blinked " << *blinks << " times in 8 s";
        }

        const auto closed = program.closeWithItsKey (c.what);
        EXPECT_TRUE (closed.problem.isEmpty()) << c.name << ": " << closed.problem;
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

    const auto idle = program.measure (5.0);
    ASSERT_TRUE (program.isRunning()) << program.getProgramLog();
    EXPECT_LE (idle.wakeUps, perSecond * idle.seconds)
        << idle.wakeUps << " wake-ups in " << idle.seconds << " s, by thread:\n" << idle.byThread;

    problem = program.resumeTheWindowManager();
    EXPECT_TRUE (problem.isEmpty()) << problem;
}

INSTANTIATE_TEST_SUITE_P (WithAndWithoutWindowManager, IdleWakeUpsTest, ::testing::Values (Manager::none, Manager::openbox),
                          [] (const auto& info) { return info.param == Manager::none ? "Bare" : "Framed"; });
