// The program itself started again and again on one preferences folder under a window manager,
// each start quit as a session or a script quits it: by Ctrl+Q addressed to its focused main
// window as an input tool sends it, or by SIGTERM. Every start must come up, keep its window and
// take the key, whatever the start before it left in the server.

#include "support/FramedDisplay.h"
#include "support/SpawnedProcess.h"
#include "support/WindowKeyTool.h"

#include <gtest/gtest.h>

#include <csignal>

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
        ASSERT_TRUE (display.writePreferences ({ { "MidiPortAutoScan", 0 }, { "AutoReceive", 0 }, { "ShowPresetWindow", 0 } }));
    }

    // Starts the program, waits until its main window is framed and shown, and sees that it is
    // still there, with the program running, a while later.
    void startAndSeeItStay (qztest::SpawnedProcess& app, unsigned int& window)
    {
        ASSERT_TRUE (display.startProgram (app));
        const auto end = juce::Time::getMillisecondCounter() + 30000;
        while (! display.findFramedWindow (app.getPid()) && app.isRunning() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (20);
        ASSERT_TRUE (display.findFramedWindow (app.getPid()).has_value())
            << "no window shown; " << (app.isRunning() ? "it runs" : app.describeEnd()) << ":\n" << display.getProgramLog();

        juce::Thread::sleep (1000);
        ASSERT_TRUE (app.isRunning()) << "the start ended by itself, " << app.describeEnd() << ":\n" << display.getProgramLog();
        const auto shown = display.findShownWindows (app.getPid());
        ASSERT_FALSE (shown.empty()) << "the start lost its window:\n" << display.getProgramLog();
        window = shown.front().id;
    }

    static void expectEnd (qztest::SpawnedProcess& app, const char* how, const juce::String& log)
    {
        EXPECT_EQ (app.waitForExit (20000), std::optional<int> (0)) << how << " did not end the program, " << app.describeEnd() << ":\n" << log;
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
        qztest::SpawnedProcess app;
        unsigned int window = 0;
        ASSERT_NO_FATAL_FAILURE (startAndSeeItStay (app, window));

        if (bySignal)
        {
            ASSERT_EQ (::kill (app.getPid(), SIGTERM), 0);
            expectEnd (app, "SIGTERM", display.getProgramLog());
        }
        else
        {
            ASSERT_TRUE (tool.activate (window)) << "the window manager did not give the window the focus";
            // The window keeps the focus until the keys are up, so the tool types their releases too.
            EXPECT_TRUE (tool.sendChord (window, { controlKey, 'q' })) << "the window went before the keys were released";
            expectEnd (app, "Ctrl+Q", display.getProgramLog());
        }
        ASSERT_FALSE (app.isRunning());
        EXPECT_TRUE (tool.heldKeys().empty()) << "keys left held in the server";
    }
}
