// SIGTERM (what the end of a desktop session sends) and SIGINT end the program as its Quit does:
// the program itself, on a display whose window manager frames its windows, is sent the signal
// and must end well and leave the preferences stored.

#include "support/FramedDisplay.h"
#include "support/ProgramOnDisplay.h"
#include "platform/SingleInstanceChannel.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace
{
// The parameter is the signal.
class QuitBySignalTest : public ::testing::TestWithParam<int>
{
protected:
    using FramedWindow = qztest::FramedDisplay::FramedWindow;

    void SetUp() override
    {
        if (display.getMissing().isNotEmpty())
            GTEST_SKIP() << display.getMissing().toStdString() << ": the quit by signal is not tried";
        ASSERT_TRUE (display.getProblem().isEmpty()) << display.getProblem();
    }

    juce::File preferencesFile() const { return display.getPreferencesFile(); }

    // A preferences file with no device search or receive at start-up and the window's bounds.
    void writePreferences (juce::Rectangle<int> window)
    {
        auto preferences = qztest::ProgramOnDisplay::quietStart();
        preferences.insert (preferences.end(), { { "MainWindowPositionX", window.getX() }, { "MainWindowPositionY", window.getY() },
                                                 { "MainWindowWidth", window.getWidth() }, { "MainWindowHeight", window.getHeight() } });
        ASSERT_TRUE (display.writePreferences (preferences));
    }

    // The stored value of a key; nothing when the file or the key is missing.
    std::optional<int> stored (const char* key) const { return display.readPreference (key); }

    juce::Rectangle<int> storedWindow() const
    {
        auto value = [&] (const char* key) { return stored (key).value_or (-1000); };
        return { value ("MainWindowPositionX"), value ("MainWindowPositionY"), value ("MainWindowWidth"), value ("MainWindowHeight") };
    }

    // Starts the program and waits until the window manager has framed and shown its window.
    void startAndWaitForTheWindow (FramedWindow& shown)
    {
        ASSERT_TRUE (app.startAsIs());

        std::optional<FramedWindow> window;
        app.waitWithNudges ([&] { return (window = display.findFramedWindow (app.getPid())).has_value(); });
        ASSERT_TRUE (window.has_value()) << "no framed window: " << app.describe();
        shown = *window;
    }

    // Sends the signal and waits for the program to end; it must end as after its Quit.
    void signalAndWaitForTheEnd()
    {
        ASSERT_EQ (::kill (app.getPid(), GetParam()), 0);
        ASSERT_EQ (app.waitForExit(), std::optional<int> (0)) << app.describe();
    }

    // Lets the program read all that its window was sent so far: a nudge comes after it, and the
    // window is looked up (a round trip) so that the server has sent the nudge on.
    void letTheProgramCatchUp()
    {
        for (int i = 0; i < 3; ++i)
        {
            display.nudge (app.getPid());
            display.findFramedWindow (app.getPid());
            juce::Thread::sleep (100);
        }
    }

    bool waitWithNudges (const std::function<bool()>& condition, int timeoutMs = qztest::ProgramOnDisplay::patienceMs)
    {
        return app.waitWithNudges (condition, timeoutMs);
    }

    juce::String log() const { return display.getProgramLog(); }

    qztest::FramedDisplay display;
    qztest::ProgramOnDisplay app { display };
};

std::string signalName (const ::testing::TestParamInfo<int>& info)
{
    return info.param == SIGTERM ? "SIGTERM" : info.param == SIGINT ? "SIGINT" : std::to_string (info.param);
}
} // namespace

TEST_P (QuitBySignalTest, AWindowMovedAndThenSignalledLeavesItsNewPlaceStored)
{
    ASSERT_NO_FATAL_FAILURE (writePreferences ({ 200, 150, 940, 700 }));
    FramedWindow shown;
    ASSERT_NO_FATAL_FAILURE (startAndWaitForTheWindow (shown));

    // The program places its window again early on (on its stored place): a move before that
    // would be undone. Where it lands is not what is tried here.
    waitWithNudges ([&]
    {
        const auto window = display.findFramedWindow (app.getPid());
        return window && window->content.getPosition() == juce::Point<int> (200, 150);
    }, 10000);

    // Moved once by its title bar as a user would; it must get there and stay there.
    const juce::Point<int> target (330, 220);
    auto isOnTarget = [&]
    {
        const auto window = display.findFramedWindow (app.getPid());
        return window && window->content.getPosition() == target;
    };
    const auto window = display.findFramedWindow (app.getPid());
    ASSERT_TRUE (window.has_value());
    const auto grip = window->content.getPosition() + juce::Point<int> (300, -window->frame.getTop() / 2);
    ASSERT_TRUE (display.drag (grip, grip + (target - window->content.getPosition())));
    const bool arrived = waitWithNudges (isOnTarget, 10000);
    letTheProgramCatchUp();
    const auto seen = display.findFramedWindow (app.getPid());
    ASSERT_TRUE (arrived && isOnTarget()) << "the window did not stay where it was dragged; it is at "
                                          << (seen ? seen->content.getPosition().toString() : juce::String ("no place")) << ":\n" << log();
    ASSERT_NO_FATAL_FAILURE (signalAndWaitForTheEnd());
    EXPECT_EQ (storedWindow().toString(), juce::Rectangle<int> (target.x, target.y, 940, 700).toString());
}

TEST_P (QuitBySignalTest, AFirstStartSignalledWritesThePreferences)
{
    ASSERT_FALSE (preferencesFile().exists());
    FramedWindow shown;
    ASSERT_NO_FATAL_FAILURE (startAndWaitForTheWindow (shown));
    letTheProgramCatchUp();

    ASSERT_NO_FATAL_FAILURE (signalAndWaitForTheEnd());
    ASSERT_TRUE (preferencesFile().existsAsFile());
    EXPECT_EQ (storedWindow().getWidth(), shown.content.getWidth());
    EXPECT_EQ (storedWindow().getHeight(), shown.content.getHeight());
    // What the window does not store is stored too.
    EXPECT_TRUE (stored ("ShowPresetWindow").has_value());
}

INSTANTIATE_TEST_SUITE_P (Signals, QuitBySignalTest, ::testing::Values (SIGTERM, SIGINT), signalName);

// A program ended by SIGKILL cannot remove its socket; the folder the test gave it as its home
// and runtime folder still goes, socket and all, and leaves nothing in the temporary folder.
TEST (ProgramKilled, LeavesNothingInTheTemporaryFolder)
{
    juce::File home, socket;
    {
        qztest::FramedDisplay display (qztest::FramedDisplay::WindowManager::none);
        if (display.getMissing().isNotEmpty())
            GTEST_SKIP() << display.getMissing().toStdString();
        ASSERT_TRUE (display.getProblem().isEmpty()) << display.getProblem();
        home = display.getFolder();
        socket = home.getChildFile ("runtime").getChildFile (juce::String (platform::SingleInstanceChannel::defaultName) + ".socket");

        qztest::ProgramOnDisplay app (display);
        ASSERT_TRUE (app.start());
        ASSERT_TRUE (app.waitFor ([&] { return socket.exists(); })) << "no socket: " << app.describe();

        ASSERT_EQ (::kill (app.getPid(), SIGKILL), 0);
        app.waitForExit();
        ASSERT_FALSE (app.isRunning());
        EXPECT_TRUE (socket.exists());   // what the kill left
    }
    EXPECT_FALSE (socket.exists());
    EXPECT_FALSE (home.exists());
}
