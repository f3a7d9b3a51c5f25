#include "support/FramedDisplay.h"
#include "support/SpawnedProcess.h"

#include <gtest/gtest.h>

#include <optional>

using FramedWindow = qztest::FramedDisplay::FramedWindow;

namespace
{
// The application itself on a private display of the size of a common desktop, with or without a
// window manager that frames its windows, started and quit with Ctrl+Q again and again on one
// preferences folder, as a person would.
class WindowPlaceFixture : public ::testing::Test
{
protected:
    static constexpr int screenWidth = 1920, screenHeight = 1080;

    explicit WindowPlaceFixture (qztest::FramedDisplay::WindowManager manager) : display (manager, { screenWidth, screenHeight }) {}

    void SetUp() override
    {
        if (display.getMissing().isNotEmpty())
            GTEST_SKIP() << display.getMissing().toStdString() << ": the window's place on a display of its own is not tried";
        ASSERT_TRUE (display.getProblem().isEmpty()) << display.getProblem();
    }

    // A preferences file as the program writes it, with no device search or receive at start-up,
    // the window keys given as "MainWindowPositionX", "MainWindowPositionY", "MainWindowWidth",
    // "MainWindowHeight", and the preset window shown at start-up or not.
    void writePreferences (std::optional<juce::Rectangle<int>> window, bool presetWindow = false)
    {
        std::vector<std::pair<const char*, int>> values { { "MidiPortAutoScan", 0 }, { "AutoReceive", 0 },
                                                          { "ShowPresetWindow", presetWindow ? 1 : 0 } };
        if (window)
            values.insert (values.end(), { { "MainWindowPositionX", window->getX() }, { "MainWindowPositionY", window->getY() },
                                           { "MainWindowWidth", window->getWidth() }, { "MainWindowHeight", window->getHeight() } });
        ASSERT_TRUE (display.writePreferences (values));
    }

    // The window keys of the preferences file: x, y, width, height.
    juce::Rectangle<int> readStoredWindow() const
    {
        auto value = [&] (const char* key) { return display.readPreference (key).value_or (-1000); };
        return { value ("MainWindowPositionX"), value ("MainWindowPositionY"), value ("MainWindowWidth"), value ("MainWindowHeight") };
    }

    // Starts the program, waits until its window is shown (framed, under a window manager), and
    // gives it a while to settle: 'shown' is where it was first seen, 'settled' where it is then.
    // Whatever places the window at the start has done so by then; the place is looked at once,
    // not waited for.
    void start (FramedWindow& shown, FramedWindow& settled)
    {
        ASSERT_TRUE (display.startProgram (app));

        // The window is shown and framed by the server and the window manager: nothing here
        // needs the program to read anything.
        const auto shownBy = juce::Time::getMillisecondCounter() + 30000;
        std::optional<FramedWindow> first;
        while (! (first = display.findFramedWindow (app.getPid())) && app.isRunning() && juce::Time::getMillisecondCounter() < shownBy)
            juce::Thread::sleep (5);
        ASSERT_TRUE (first.has_value()) << "no window shown; the program " << (app.isRunning() ? "runs" : "ended") << ":\n" << log();
        shown = *first;

        juce::Thread::sleep (1000);
        const auto window = display.findFramedWindow (app.getPid());
        ASSERT_TRUE (window.has_value()) << "the window went; the program " << (app.isRunning() ? "runs" : "ended") << ":\n" << log();
        settled = *window;
    }

    // Quits with Ctrl+Q; 'atQuit' is where the window was when the keys were typed.
    void quit (FramedWindow& atQuit)
    {
        const auto window = display.findFramedWindow (app.getPid());
        ASSERT_TRUE (window.has_value());
        atQuit = *window;

        ASSERT_TRUE (display.typeCtrlKey (app.getPid(), 'q'));
        const auto start = juce::Time::getMillisecondCounter();
        while (app.isRunning() && juce::Time::getMillisecondCounter() - start < 30000)
            juce::Thread::sleep (20);
        ASSERT_EQ (app.waitForExit (0), std::optional<int> (0)) << "Ctrl+Q did not end the program:\n" << log();
    }

    // One start and quit (see start); what is stored at the quit is compared with where the window was.
    void startAndQuit (FramedWindow& shown, FramedWindow& settled)
    {
        ASSERT_NO_FATAL_FAILURE (start (shown, settled));
        FramedWindow atQuit;
        ASSERT_NO_FATAL_FAILURE (quit (atQuit));
        // What is stored is where the window was.
        EXPECT_EQ (readStoredWindow().toString(), atQuit.content.toString());
    }

    juce::String log() const { return display.getProgramLog(); }

    qztest::FramedDisplay display;
    qztest::SpawnedProcess app;
};

class MainWindowUnderWindowManagerTest : public WindowPlaceFixture
{
protected:
    MainWindowUnderWindowManagerTest() : WindowPlaceFixture (qztest::FramedDisplay::WindowManager::openbox) {}
};

class MainWindowWithoutWindowManagerTest : public WindowPlaceFixture
{
protected:
    MainWindowWithoutWindowManagerTest() : WindowPlaceFixture (qztest::FramedDisplay::WindowManager::none) {}
};

std::string describe (const FramedWindow& w)
{
    return "content " + w.content.toString().toStdString() + ", frame " + std::to_string (w.frame.getLeft()) + ", "
         + std::to_string (w.frame.getTop());
}
} // namespace

TEST_F (MainWindowUnderWindowManagerTest, AWindowLeftSomewhereIsThereAtEveryStartWithOrWithoutThePresetWindow)
{
    // The file as the program wrote it before: the position of the window's content.
    const juce::Rectangle<int> left (526, 265, 940, 700);

    for (const bool presetWindow : { false, true })
    {
        ASSERT_NO_FATAL_FAILURE (writePreferences (left, presetWindow));
        for (int run = 1; run <= 10; ++run)
        {
            SCOPED_TRACE ((presetWindow ? "with the preset window, start " : "start ") + std::to_string (run));
            FramedWindow shown, settled;
            ASSERT_NO_FATAL_FAILURE (startAndQuit (shown, settled));
            EXPECT_GT (settled.frame.getTop(), 0);
            // The content keeps the window's width; the frame takes nothing from it.
            EXPECT_EQ (settled.content.toString(), left.toString()) << describe (settled);
            // It goes there straight away, not a title bar lower first.
            EXPECT_EQ (shown.content.toString(), left.toString()) << "first shown with " << describe (shown);
        }
    }
}

TEST_F (MainWindowUnderWindowManagerTest, AFirstStartIsCentredAt870AndTheNextStartsComeBackWhereItWasLeft)
{
    ASSERT_NO_FATAL_FAILURE (writePreferences (std::nullopt));

    FramedWindow shown, first;
    ASSERT_NO_FATAL_FAILURE (startAndQuit (shown, first));
    // Centred on the screen at its built width, give or take the frame the window manager put around it.
    EXPECT_EQ (first.content.getWidth(), 870);
    EXPECT_NEAR (first.content.getCentreX(), screenWidth / 2, first.frame.getLeftAndRight());
    EXPECT_NEAR (first.content.getCentreY(), screenHeight / 2, first.frame.getTopAndBottom());
    const auto left = readStoredWindow().getPosition();

    for (int run = 2; run <= 4; ++run)
    {
        SCOPED_TRACE ("start " + std::to_string (run));
        FramedWindow shown, settled;
        ASSERT_NO_FATAL_FAILURE (startAndQuit (shown, settled));
        EXPECT_EQ (settled.content.getPosition().toString(), left.toString()) << describe (settled);
        EXPECT_EQ (settled.content.getWidth(), 940);
    }
}

TEST_F (MainWindowUnderWindowManagerTest, APlaceInTheScreensCornerKeepsTheTitleBarOnTheScreen)
{
    // What a session without a window manager, or a window maximised without borders, leaves.
    for (int run = 1; run <= 3; ++run)
    {
        SCOPED_TRACE ("start " + std::to_string (run));
        ASSERT_NO_FATAL_FAILURE (writePreferences (juce::Rectangle<int> (0, 0, 940, 700)));
        FramedWindow shown, settled;
        ASSERT_NO_FATAL_FAILURE (startAndQuit (shown, settled));
        EXPECT_GT (settled.frame.getTop(), 0);
        // Moved as little as needed: the frame's corner on the screen's.
        const juce::Rectangle<int> place (settled.frame.getLeft(), settled.frame.getTop(), 940, 700);
        EXPECT_EQ (settled.content.toString(), place.toString()) << describe (settled);
        EXPECT_EQ (shown.content.toString(), place.toString()) << "first shown with " << describe (shown);
    }
}

TEST_F (MainWindowUnderWindowManagerTest, APlaceBeyondTheBottomRightIsMovedUntilTheTitleAndMenuBarsAreOnTheScreen)
{
    // Only the title bar's corner and the File menu would show.
    for (int run = 1; run <= 3; ++run)
    {
        SCOPED_TRACE ("start " + std::to_string (run));
        ASSERT_NO_FATAL_FAILURE (writePreferences (juce::Rectangle<int> (1701, 920, 940, 700)));
        FramedWindow shown, settled;
        ASSERT_NO_FATAL_FAILURE (startAndQuit (shown, settled));
        // The whole width in, up to the screen's right edge; the menu bar (y 920 to 940) was in already.
        const juce::Rectangle<int> place (screenWidth - settled.frame.getRight() - 940, 920, 940, 700);
        EXPECT_EQ (settled.content.toString(), place.toString()) << describe (settled);
        EXPECT_EQ (shown.content.toString(), place.toString()) << "first shown with " << describe (shown);
    }
}

TEST_F (MainWindowWithoutWindowManagerTest, APlaceBeyondTheBottomRightIsMovedUntilTheMenuBarIsOnTheScreen)
{
    // 120 x 80 px would show, with no frame to take the window by.
    ASSERT_NO_FATAL_FAILURE (writePreferences (juce::Rectangle<int> (1800, 1000, 940, 700)));
    FramedWindow shown, settled;
    ASSERT_NO_FATAL_FAILURE (startAndQuit (shown, settled));
    EXPECT_EQ (settled.frame.getTopAndBottom(), 0);
    EXPECT_EQ (settled.content.toString(), juce::Rectangle<int> (screenWidth - 940, 1000, 940, 700).toString());
}
