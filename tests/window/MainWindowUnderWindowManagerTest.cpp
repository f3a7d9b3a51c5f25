#include "support/FramedDisplay.h"
#include "support/SpawnedProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using FramedWindow = qztest::FramedDisplay::FramedWindow;

namespace
{
// The application itself on a display whose window manager frames its windows, started and
// quit with Ctrl+Q again and again on one preferences folder, as a person would.
class MainWindowUnderWindowManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (display.getMissing().isNotEmpty())
            GTEST_SKIP() << display.getMissing().toStdString() << ": the window's place under a window manager is not tried";
        ASSERT_TRUE (display.getProblem().isEmpty()) << display.getProblem();
        ASSERT_TRUE (preferencesFile().getParentDirectory().createDirectory());
    }

    juce::File preferencesFile() const
    {
        return display.getFolder().getChildFile ("config/VELK parvoline qz Raruv Rezudadid/PreferencesData.xml");
    }

    // A preferences file as the program writes it, with no device search or receive at start-up,
    // and the window keys given as "MainWindowPositionX", "MainWindowPositionY",
    // "MainWindowWidth", "MainWindowHeight".
    void writePreferences (std::optional<juce::Rectangle<int>> window)
    {
        juce::XmlElement root ("PreferencesData");
        auto add = [&] (const char* key, int value) { root.createNewChildElement (key)->setAttribute ("Value", value); };
        add ("MidiPortAutoScan", 0);
        add ("AutoReceive", 0);
        if (window)
        {
            add ("MainWindowPositionX", window->getX());
            add ("MainWindowPositionY", window->getY());
            add ("MainWindowWidth", window->getWidth());
            add ("MainWindowHeight", window->getHeight());
        }
        ASSERT_TRUE (root.writeTo (preferencesFile()));
    }

    // The window keys of the preferences file: x, y, width, height.
    juce::Rectangle<int> readStoredWindow() const
    {
        const auto root = juce::XmlDocument::parse (preferencesFile());
        auto value = [&] (const char* key)
        {
            const auto* e = root != nullptr ? root->getChildByName (key) : nullptr;
            return e != nullptr ? e->getIntAttribute ("Value", -1000) : -1000;
        };
        return { value ("MainWindowPositionX"), value ("MainWindowPositionY"), value ("MainWindowWidth"), value ("MainWindowHeight") };
    }

    // Starts the program, waits until the window manager has framed its window (with the content
    // at 'expected' when given) and quits it with Ctrl+Q. 'shown' is the window as it was on screen.
    void startAndQuit (std::optional<juce::Point<int>> expected, FramedWindow& shown)
    {
        const auto folder = display.getFolder().getFullPathName().toStdString();
        ASSERT_TRUE (juce::File (folder + "/runtime").createDirectory());
        ASSERT_TRUE (app.start ({ QZ_APPLICATION },
                                { { "DISPLAY", display.getName().toStdString() }, { "HOME", folder },
                                  { "XDG_CONFIG_HOME", folder + "/config" }, { "XDG_RUNTIME_DIR", folder + "/runtime" } },
                                display.getFolder().getChildFile ("application.log")));

        std::optional<FramedWindow> window;
        waitWithNudges ([&]
        {
            window = display.findFramedWindow (app.getPid());
            return window && (! expected || window->content.getPosition() == *expected);
        });
        ASSERT_TRUE (window.has_value()) << "no framed window; the program "
                                         << (app.isRunning() ? "runs" : "ended") << ":\n" << log();
        shown = *window;
        if (expected)
            ASSERT_EQ (shown.content.getPosition().toString(), expected->toString())
                << "with a frame of " << shown.frame.getLeft() << ", " << shown.frame.getTop();

        ASSERT_TRUE (display.typeCtrlKey (app.getPid(), 'q'));
        waitWithNudges ([&] { return ! app.isRunning(); });
        ASSERT_EQ (app.waitForExit (0), std::optional<int> (0)) << "Ctrl+Q did not end the program:\n" << log();
    }

    // Polls the condition for up to 30 s, nudging the program's window now and then (see
    // FramedDisplay::nudge).
    void waitWithNudges (const std::function<bool()>& condition)
    {
        const auto start = juce::Time::getMillisecondCounter();
        for (int i = 1; ! condition() && app.isRunning() && juce::Time::getMillisecondCounter() - start < 30000; ++i)
        {
            if (i % 10 == 0)
                display.nudge (app.getPid());
            juce::Thread::sleep (20);
        }
    }

    juce::String log() const { return display.getFolder().getChildFile ("application.log").loadFileAsString(); }

    qztest::FramedDisplay display;
    qztest::SpawnedProcess app;
};
} // namespace

TEST_F (MainWindowUnderWindowManagerTest, AWindowLeftSomewhereComesBackThereAtEveryStart)
{
    // The file as the program wrote it before: the position of the window's content.
    ASSERT_NO_FATAL_FAILURE (writePreferences (juce::Rectangle<int> (200, 150, 940, 700)));

    for (int run = 1; run <= 4; ++run)
    {
        SCOPED_TRACE ("start " + std::to_string (run));
        FramedWindow shown;
        ASSERT_NO_FATAL_FAILURE (startAndQuit (juce::Point<int> (200, 150), shown));
        EXPECT_GT (shown.frame.getTop(), 0);
        // The content keeps the window's width; the frame takes nothing from it.
        EXPECT_EQ (shown.content.getWidth(), 940);
        EXPECT_EQ (shown.content.getHeight(), 700);

        EXPECT_EQ (readStoredWindow().toString(), juce::Rectangle<int> (200, 150, 940, 700).toString());
    }
}

TEST_F (MainWindowUnderWindowManagerTest, AFirstStartIsCentredAndTheNextStartsComeBackWhereItWasLeft)
{
    ASSERT_NO_FATAL_FAILURE (writePreferences (std::nullopt));

    FramedWindow first;
    ASSERT_NO_FATAL_FAILURE (startAndQuit (std::nullopt, first));
    // Centred on the screen (1280 x 1024), give or take the frame the window manager put around it.
    EXPECT_NEAR (first.content.getCentreX(), 640, first.frame.getLeftAndRight());
    EXPECT_NEAR (first.content.getCentreY(), 512, first.frame.getTopAndBottom());
    const auto left = readStoredWindow().getPosition();

    for (int run = 2; run <= 4; ++run)
    {
        SCOPED_TRACE ("start " + std::to_string (run));
        FramedWindow shown;
        ASSERT_NO_FATAL_FAILURE (startAndQuit (left, shown));
        EXPECT_EQ (shown.content.getWidth(), 940);
        EXPECT_EQ (readStoredWindow().getPosition().toString(), left.toString());
    }
}
