// The program itself started again and again on one preferences folder under a window manager,
// each start quit as a session or a script quits it: by Ctrl+Q addressed to its focused main
// window as an input tool sends it, or by SIGTERM. Every start must come up, keep its window and
// take the key, whatever the start before it left in the server.

#include "app/QuitAfterKeyRelease.h"
#include "support/FramedDisplay.h"
#include "support/ScopedEnvironment.h"
#include "support/ProgramOnDisplay.h"
#include "support/WindowKeyTool.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace
{
constexpr unsigned long controlKey = 0xffe3; // XK_Control_L; Latin-1 keys are their own keysyms

class RepeatedStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (display.getMissing().isNotEmpty())
            GTEST_SKIP() << display.getMissing().toStdString() << ": the program's starts are not tried";
        ASSERT_TRUE (display.getProblem().isEmpty()) << display.getProblem();
        // No device search or transfer, which would refuse the quit.
        ASSERT_TRUE (display.writePreferences (qztest::ProgramOnDisplay::quietStart()));
    }

    // Starts the program, waits until its main window is framed and shown, and sees that it is
    // still there, with the program running, a while later.
    void startAndSeeItStay (qztest::ProgramOnDisplay& app, unsigned int& window)
    {
        ASSERT_TRUE (app.startAsIs());
        ASSERT_TRUE (app.waitForFramedWindow().has_value()) << "no window shown; " << app.describe();

        juce::Thread::sleep (1000);
        ASSERT_TRUE (app.isRunning()) << "the start ended by itself, " << app.describe();
        const auto shown = app.shownWindows();
        ASSERT_FALSE (shown.empty()) << "the start lost its window:\n" << app.log();
        window = shown.front().id;
    }

    static void expectEnd (qztest::ProgramOnDisplay& app, const char* how)
    {
        EXPECT_EQ (app.waitForExit(), std::optional<int> (0)) << how << " did not end the program, " << app.describe();
    }

    qztest::FramedDisplay display { qztest::FramedDisplay::WindowManager::openbox, { 1920, 1080 } };
};
} // namespace

TEST_F (RepeatedStartTest, EveryStartComesUpAndTakesCtrlQAddressedToItsWindow)
{
    qztest::WindowKeyTool tool (display.getName());
    ASSERT_TRUE (tool.isOpen());

    // Two starts by the key, then one by the signal: a key start follows a key start and a signal.
    for (int run = 1; run <= 10; ++run)
    {
        const bool bySignal = run % 3 == 0;
        SCOPED_TRACE ("start " + std::to_string (run) + (bySignal ? ", ended by SIGTERM" : ", ended by Ctrl+Q"));
        qztest::ProgramOnDisplay app (display);
        unsigned int window = 0;
        ASSERT_NO_FATAL_FAILURE (startAndSeeItStay (app, window));

        if (bySignal)
        {
            ASSERT_EQ (::kill (app.getPid(), SIGTERM), 0);
            expectEnd (app, "SIGTERM");
        }
        else
        {
            ASSERT_TRUE (tool.activate (window)) << "the window manager did not give the window the focus";
            // The window keeps the focus until the keys are up, so the tool types their releases too.
            EXPECT_TRUE (tool.sendChord (window, { controlKey, 'q' })) << "the window went before the keys were released";
            expectEnd (app, "Ctrl+Q");
        }
        ASSERT_FALSE (app.isRunning());
        EXPECT_TRUE (tool.heldKeys().empty()) << "keys left held in the server";
    }
}

TEST_F (RepeatedStartTest, KeysLeftHeldInTheServerNeitherEndNorTypeIntoAStart)
{
    // Ctrl and Q held, as a tool that gave up before releasing them leaves them: the server
    // repeats Q, with Ctrl, to whichever window has the focus.
    qztest::WindowKeyTool tool (display.getName());
    ASSERT_TRUE (tool.isOpen());
    ASSERT_TRUE (tool.hold ({ controlKey, 'q' }));

    qztest::ProgramOnDisplay app (display);
    unsigned int window = 0;
    ASSERT_NO_FATAL_FAILURE (startAndSeeItStay (app, window));
    ASSERT_TRUE (tool.activate (window));
    // Longer than a quit waits for held keys: a repeat taken for Ctrl+Q would have ended it.
    juce::Thread::sleep (x40893_application::QuitAfterKeyRelease::maxWaitMs + 1000);
    EXPECT_TRUE (app.isRunning()) << "the held keys ended the start, " << app.describe();
    ASSERT_FALSE (app.shownWindows().empty());

    // Released, they end nothing either (no quit waited for them) ...
    ASSERT_TRUE (tool.hold ({ 'q', controlKey }, false));
    juce::Thread::sleep (500);
    EXPECT_TRUE (app.isRunning()) << "the release of the held keys ended the start, " << app.describe();

    // ... and are typed as any others from then on.
    EXPECT_TRUE (tool.sendChord (window, { controlKey, 'q' }));
    expectEnd (app, "Ctrl+Q");
}

TEST_F (RepeatedStartTest, AStartAfterAKilledStartWhoseChildOutlivesItComesUp)
{
    // The desktop's file chooser, a program the framework looks for on PATH and runs: this one
    // notes who it is, then stays, as a chooser nobody answers (or a daemon a child started) does.
    const auto stubs = display.getFolder().getChildFile ("stubs");
    const auto pidFile = display.getFolder().getChildFile ("chooser.pid");
    const auto zenity = stubs.getChildFile ("zenity");
    ASSERT_TRUE (stubs.createDirectory());
    ASSERT_TRUE (zenity.replaceWithText ("#!/bin/sh\necho $$ > '" + pidFile.getFullPathName() + "'\nexec sleep 600\n", false, false, "\n"));
    ASSERT_TRUE (zenity.setExecutePermission (true));
    const std::string path = stubs.getFullPathName().toStdString() + ":" + (std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "/usr/bin:/bin");
    const ScopedEnvironment searchPath ("PATH", path.c_str());

    pid_t chooser = 0;
    {
        qztest::ProgramOnDisplay first (display);
        unsigned int window = 0;
        ASSERT_NO_FATAL_FAILURE (startAndSeeItStay (first, window));
        ASSERT_TRUE (display.typeCtrlKey (first.getPid(), 'o'));
        first.waitFor ([&] { return (chooser = (pid_t) pidFile.loadFileAsString().getIntValue()) > 0; });
        ASSERT_GT (chooser, 0) << "no chooser came up: " << first.describe();

        // Killed: nothing of its own clean-up runs; its child goes on.
        ASSERT_EQ (::kill (first.getPid(), SIGKILL), 0);
        EXPECT_EQ (first.waitForExit (20000), std::nullopt);
        ASSERT_FALSE (first.isRunning());
    }
    ASSERT_EQ (::kill (chooser, 0), 0) << "the chooser did not outlive the program";

    qztest::ProgramOnDisplay next (display);
    unsigned int window = 0;
    EXPECT_NO_FATAL_FAILURE (startAndSeeItStay (next, window));
    if (next.isRunning() && window != 0)
    {
        // It came up as the one instance, as every start does: a later start hands it its command
        // line and ends. Had the child kept the killed start's single-instance lock, this start
        // would run without it, and the later one would come up beside it.
        qztest::SpawnedProcess later;
        EXPECT_TRUE (display.startProgram (later));
        EXPECT_EQ (later.waitForExit (qztest::ProgramOnDisplay::patienceMs), std::optional<int> (0))
            << "a later start did not hand over to it, " << later.describeEnd();

        qztest::WindowKeyTool tool (display.getName());
        EXPECT_TRUE (tool.activate (window));
        tool.sendChord (window, { controlKey, 'q' });
        expectEnd (next, "Ctrl+Q");
    }
    ::kill (chooser, SIGKILL);
}
