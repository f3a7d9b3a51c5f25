// The main window's place at every start, under window managers that frame their windows each in
// their own way (openbox, fluxbox and icewm say how thick their frames are, twm does not) and
// without one: the program itself on a private display, started and quit with Ctrl+Q again and
// again on one preferences folder, as a person would.

#include "support/ProgramOnDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

using FramedWindow = qztest::FramedDisplay::FramedWindow;
using Manager = qztest::FramedDisplay::WindowManager;

namespace
{
class WindowPlaceFixture
{
public:
    WindowPlaceFixture (Manager manager, juce::Point<int> screen) : screenSize (screen), display (manager, screen) {}

    // A preferences file for a quiet start (see ProgramOnDisplay::quietStart) with the window keys
    // (x and y only when given) and the preset window shown at start-up or not.
    void writePreferences (std::optional<juce::Point<int>> position, int height, bool presetWindow = false)
    {
        auto values = qztest::ProgramOnDisplay::quietStart();
        for (auto& value : values)
            if (juce::String (value.first) == "ShowPresetWindow")
                value.second = presetWindow ? 1 : 0;
        values.insert (values.end(), { { "MainWindowWidth", 940 }, { "MainWindowHeight", height } });
        if (position)
            values.insert (values.end(), { { "MainWindowPositionX", position->x }, { "MainWindowPositionY", position->y } });
        ASSERT_TRUE (display.writePreferences (values));
    }

    void writePreferences (juce::Rectangle<int> window, bool presetWindow = false)
    {
        writePreferences (window.getPosition(), window.getHeight(), presetWindow);
    }

    // The window keys of the preferences file: x, y, width, height.
    juce::Rectangle<int> readStoredWindow() const
    {
        auto value = [&] (const char* key) { return display.readPreference (key).value_or (-1000); };
        return { value ("MainWindowPositionX"), value ("MainWindowPositionY"), value ("MainWindowWidth"), value ("MainWindowHeight") };
    }

    // Where a test expects the window once whatever places it at the start is done.
    using Settled = std::function<bool (const FramedWindow&)>;

    // Starts the program and waits until its window is shown (framed, under a window manager) and
    // then until it is where 'isSettled' says (the window manager and the program place it each
    // in their own time, late on a busy machine): 'shown' is where it was first seen, 'settled'
    // where it was last seen, there or, after a generous deadline, wherever it went instead.
    void start (FramedWindow& shown, FramedWindow& settled, const Settled& isSettled)
    {
        ASSERT_TRUE (program.startAsIs());
        ASSERT_NO_FATAL_FAILURE (waitUntilSettled (shown, settled, isSettled));
    }

    // See start, for a program started already.
    void waitUntilSettled (FramedWindow& shown, FramedWindow& settled, const Settled& isSettled)
    {
        // The window is shown and framed by the server and the window manager: nothing here
        // needs the program to read anything.
        const auto first = program.waitForFramedWindow();
        ASSERT_TRUE (first.has_value()) << "no window shown; " << program.describe();
        shown = *first;

        // There, and still there a second later (on a busy machine the program's own move may come
        // that late after the window manager's): on the way a window manager may show it
        // for a moment where the test would take it for settled (its frame not yet around it).
        std::optional<FramedWindow> window, same;
        juce::uint32 sameSince = 0;
        const bool there = program.waitFor ([&]
        {
            window = program.framedWindow();
            const auto now = juce::Time::getMillisecondCounter();
            if (! window || ! isSettled (*window))
                return false;
            if (! same || same->content != window->content || same->frame != window->frame)
            {
                same = window;
                sameSince = now;
            }
            return now - sameSince >= 1000;
        }, 30000, 5);
        ASSERT_TRUE (window.has_value()) << "the window went; " << program.describe();
        settled = *window;
        EXPECT_TRUE (there) << "not where the test expects it, or not still there: " << describe (settled);
    }

    // Quits with Ctrl+Q; 'atQuit' is where the window was when the keys were typed.
    void quit (FramedWindow& atQuit)
    {
        const auto window = program.framedWindow();
        ASSERT_TRUE (window.has_value());
        atQuit = *window;
        ASSERT_EQ (program.quitWithCtrlQ(), std::optional<int> (0)) << "Ctrl+Q did not end the program; " << program.describe();
    }

    // One start and quit (see start); what is stored at the quit is compared with where the window
    // was, which is where it settled: nothing moves it later.
    void startAndQuit (FramedWindow& shown, FramedWindow& settled, const Settled& isSettled)
    {
        ASSERT_NO_FATAL_FAILURE (start (shown, settled, isSettled));
        FramedWindow atQuit;
        ASSERT_NO_FATAL_FAILURE (quit (atQuit));
        EXPECT_EQ (atQuit.content.toString(), settled.content.toString()) << "at the quit " << describe (atQuit);
        // What is stored is where the window's content was.
        EXPECT_EQ (readStoredWindow().toString(), atQuit.content.toString());
    }

    // The window's content at that place.
    static Settled at (juce::Rectangle<int> place)
    {
        return [place] (const FramedWindow& w) { return w.content == place; };
    }

    // The window with its frame lies wholly on the screen.
    bool isWhollyOnTheScreen (const FramedWindow& w) const
    {
        return juce::Rectangle<int> (screenSize.x, screenSize.y).contains (w.frame.addedTo (w.content));
    }

    static std::string describe (const FramedWindow& w)
    {
        return "content " + w.content.toString().toStdString() + ", frame left " + std::to_string (w.frame.getLeft())
             + ", top " + std::to_string (w.frame.getTop()) + ", right " + std::to_string (w.frame.getRight())
             + ", bottom " + std::to_string (w.frame.getBottom());
    }

    const juce::Point<int> screenSize;
    qztest::FramedDisplay display;
    qztest::ProgramOnDisplay program { display };
};

// The parameter is the window manager, on a screen of the given size.
template <int width, int height>
class ScreenOfItsOwn : public ::testing::TestWithParam<Manager>, protected WindowPlaceFixture
{
protected:
    static constexpr int screenWidth = width, screenHeight = height;

    ScreenOfItsOwn() : WindowPlaceFixture (GetParam(), { screenWidth, screenHeight }) {}

    void SetUp() override
    {
        if (display.getMissing().isNotEmpty())
            GTEST_SKIP() << display.getMissing().toStdString() << ": the window's place on a display of its own is not tried";
        ASSERT_TRUE (display.getProblem().isEmpty()) << display.getProblem();
    }
};

// A screen of a common desktop's size.
class MainWindowPlaceTest : public ScreenOfItsOwn<1920, 1080>
{
protected:
    bool framed() const { return GetParam() != Manager::none; }
};

// A smaller screen, where a window can be taller than the screen.
class CentredMainWindowTest : public ScreenOfItsOwn<1600, 1200>
{
};

std::string managerName (const ::testing::TestParamInfo<Manager>& info)
{
    return info.param == Manager::none ? "none" : qztest::FramedDisplay::nameOf (info.param);
}

const auto everyManager = ::testing::Values (Manager::openbox, Manager::twm, Manager::fluxbox, Manager::icewm, Manager::none);
} // namespace

TEST_P (MainWindowPlaceTest, AWindowLeftSomewhereIsThereAtEveryStartWithOrWithoutThePresetWindow)
{
    // The file as the program wrote it before: the position of the window's content.
    const juce::Rectangle<int> left (526, 265, 940, 700);

    for (const bool presetWindow : { false, true })
    {
        ASSERT_NO_FATAL_FAILURE (writePreferences (left, presetWindow));
        for (int run = 1; run <= 4; ++run)
        {
            SCOPED_TRACE ((presetWindow ? "with the preset window, start " : "start ") + std::to_string (run));
            FramedWindow shown, settled;
            ASSERT_NO_FATAL_FAILURE (startAndQuit (shown, settled, at (left)));
            EXPECT_EQ (settled.frame.getTop() > 0, framed()) << describe (settled);
            // The content keeps the window's width; the frame takes nothing from it.
            EXPECT_EQ (settled.content.toString(), left.toString()) << describe (settled);
            // It goes there straight away, not a title bar lower first.
            EXPECT_EQ (shown.content.toString(), left.toString()) << "first shown with " << describe (shown);
        }
    }
}

TEST_P (MainWindowPlaceTest, AFirstStartIsCentredAt870AndTheNextStartsComeBackWhereItWasLeft)
{
    ASSERT_NO_FATAL_FAILURE (writePreferences (std::nullopt, 590));

    // Centred on the screen at its built width, give or take the frame the window manager put
    // around it, and as high as the least height a stored window has.
    const auto centred = [&] (const FramedWindow& w)
    {
        return w.content.getWidth() == 870 && w.content.getHeight() == 620
            && std::abs (w.content.getCentreX() - screenWidth / 2) <= w.frame.getLeftAndRight()
            && std::abs (w.content.getCentreY() - screenHeight / 2) <= w.frame.getTopAndBottom();
    };
    FramedWindow shown, first;
    ASSERT_NO_FATAL_FAILURE (startAndQuit (shown, first, centred));
    EXPECT_EQ (first.content.getWidth(), 870);
    EXPECT_EQ (first.content.getHeight(), 620);
    EXPECT_NEAR (first.content.getCentreX(), screenWidth / 2, first.frame.getLeftAndRight());
    EXPECT_NEAR (first.content.getCentreY(), screenHeight / 2, first.frame.getTopAndBottom());
    const auto left = readStoredWindow().getPosition();

    for (int run = 2; run <= 3; ++run)
    {
        SCOPED_TRACE ("start " + std::to_string (run));
        FramedWindow shown, settled;
        ASSERT_NO_FATAL_FAILURE (startAndQuit (shown, settled, at ({ left.x, left.y, 940, 620 })));
        EXPECT_EQ (settled.content.getPosition().toString(), left.toString()) << describe (settled);
        EXPECT_EQ (shown.content.getPosition().toString(), left.toString()) << "first shown with " << describe (shown);
        EXPECT_EQ (settled.content.getWidth(), 940);
    }
}

TEST_P (MainWindowPlaceTest, APlaceAtTheScreensTopKeepsTheTitleBarOnTheScreen)
{
    const struct
    {
        const char* what;
        juce::Point<int> place;
    } cases[] = {
        // What a session without a window manager, or a window maximised without borders, leaves.
        { "the screen's corner", { 0, 0 } },
        // (fluxbox puts a window whose title bar would be above the screen at its left edge)
        { "the title bar partly above the screen", { 300, 10 } },
    };

    for (const auto& c : cases)
        for (int run = 1; run <= 2; ++run)
        {
            SCOPED_TRACE (std::string (c.what) + ", start " + std::to_string (run));
            ASSERT_NO_FATAL_FAILURE (writePreferences (juce::Rectangle<int> (c.place.x, c.place.y, 940, 700)));
            // Moved as little as needed: the frame's top and left edges on the screen's.
            const auto place = [&] (const FramedWindow& w)
            {
                return juce::Rectangle<int> (juce::jmax (c.place.x, w.frame.getLeft()), juce::jmax (c.place.y, w.frame.getTop()), 940, 700);
            };
            FramedWindow shown, settled;
            ASSERT_NO_FATAL_FAILURE (startAndQuit (shown, settled, [&] (const FramedWindow& w) { return w.content == place (w); }));
            EXPECT_EQ (settled.frame.getTop() > 0, framed()) << describe (settled);
            EXPECT_EQ (settled.content.toString(), place (settled).toString()) << describe (settled);
        }
}

TEST_P (MainWindowPlaceTest, APlaceBeyondTheBottomRightIsMovedUntilTheTitleAndMenuBarsAreOnTheScreen)
{
    // Only the title bar's corner and the File menu would show.
    for (int run = 1; run <= 2; ++run)
    {
        SCOPED_TRACE ("start " + std::to_string (run));
        ASSERT_NO_FATAL_FAILURE (writePreferences (juce::Rectangle<int> (1701, 920, 940, 700)));
        const auto movedLeft = [&] (const FramedWindow& w) { return w.content.getX() == screenWidth - w.frame.getRight() - 940; };
        FramedWindow shown, settled;
        ASSERT_NO_FATAL_FAILURE (startAndQuit (shown, settled, movedLeft));
        // The whole width in, up to the screen's right edge; the menu bar (y 920 to 940) was in already.
        EXPECT_EQ (settled.content.getX(), screenWidth - settled.frame.getRight() - 940) << describe (settled);
        EXPECT_EQ (settled.content.withZeroOrigin(), juce::Rectangle<int> (940, 700)) << describe (settled);
        if (GetParam() == Manager::icewm)
        {
            // icewm moves a window that it is asked to move up, wholly above its task bar.
            EXPECT_LT (settled.content.getY(), 920) << describe (settled);
            EXPECT_LE (settled.content.getBottom(), screenHeight) << describe (settled);
        }
        else
        {
            EXPECT_EQ (settled.content.getY(), 920) << describe (settled);
        }
    }
}

// A window manager kept from running for longer than it ever takes to show a window (a machine
// busy with other work): the window is still moved onto the screen once it has been framed.
TEST_P (MainWindowPlaceTest, AWindowFramedLateIsStillMovedUntilTheTitleAndMenuBarsAreOnTheScreen)
{
    if (! framed())
        GTEST_SKIP() << "without a window manager a window is shown at once";
    // A start the window manager frames at once, so that it has done its own start-up (which may
    // drop a request that comes meanwhile) before it is stopped.
    const juce::Rectangle<int> somewhere (300, 200, 940, 700);
    ASSERT_NO_FATAL_FAILURE (writePreferences (somewhere));
    FramedWindow shown, settled;
    ASSERT_NO_FATAL_FAILURE (startAndQuit (shown, settled, at (somewhere)));

    ASSERT_NO_FATAL_FAILURE (writePreferences (juce::Rectangle<int> (1701, 920, 940, 700)));
    ASSERT_TRUE (display.pauseWindowManager (true));
    ASSERT_TRUE (program.startAsIs());
    juce::Thread::sleep (8000);
    ASSERT_TRUE (display.pauseWindowManager (false));

    const auto onTheScreen = [&] (const FramedWindow& w) { return w.frame.addedTo (w.content).getRight() <= screenWidth; };
    ASSERT_NO_FATAL_FAILURE (waitUntilSettled (shown, settled, onTheScreen));
    EXPECT_TRUE (onTheScreen (settled)) << describe (settled);
    EXPECT_EQ (settled.content.withZeroOrigin(), juce::Rectangle<int> (940, 700)) << describe (settled);
}

TEST_P (MainWindowPlaceTest, APaintAfterAPauseLeavesTheWindowWhereItIs)
{
    // The framework sends a window's bounds again when it paints it after a few seconds without
    // painting; here the menu bar repaints the item under the pointer.
    const juce::Rectangle<int> left (526, 265, 940, 700);
    ASSERT_NO_FATAL_FAILURE (writePreferences (left));
    FramedWindow shown, settled;
    ASSERT_NO_FATAL_FAILURE (start (shown, settled, at (left)));
    ASSERT_EQ (settled.content.toString(), left.toString()) << describe (settled);

    for (const int item : { 1, 2 })
    {
        SCOPED_TRACE ("pause " + std::to_string (item));
        juce::Thread::sleep (3500);
        ASSERT_TRUE (display.movePointer (left.getPosition() + juce::Point<int> (20 + 60 * item, 10)));
        juce::Thread::sleep (500);
        const auto window = program.framedWindow();
        ASSERT_TRUE (window.has_value());
        EXPECT_EQ (window->content.toString(), left.toString()) << describe (*window);
    }

    FramedWindow atQuit;
    ASSERT_NO_FATAL_FAILURE (quit (atQuit));
    EXPECT_EQ (readStoredWindow().toString(), left.toString());
}

INSTANTIATE_TEST_SUITE_P (WindowManagers, MainWindowPlaceTest, everyManager, managerName);

TEST_P (CentredMainWindowTest, EveryStartKeepsTheWindowWithItsTitleBarOnTheScreen)
{
    struct Case
    {
        const char* what;
        std::optional<juce::Point<int>> position;
        int height;
    };
    const Case cases[] = {
        { "no place, a height above the screen's", std::nullopt, 1300 },
        { "no place, a height beyond any screen", std::nullopt, 99999 },
        { "a place on no screen and the greatest height", juce::Point<int> (1700, 300), 1400 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_NO_FATAL_FAILURE (writePreferences (c.position, c.height));

        // On the screen and as tall as it has room for, frame and all: as the window manager's
        // work area (the screen less its panels; not the least height), which is what the program
        // makes of it once it sees the frame. icewm shows it first shortened to the screen, taller
        // than that, and it can stay so for seconds on a busy machine before the program moves it.
        const auto onTheScreen = [&] (const FramedWindow& w)
        {
            const auto area = display.workArea().value_or (juce::Rectangle<int> (screenWidth, screenHeight));
            return isWhollyOnTheScreen (w) && w.frame.addedTo (w.content).getHeight() == area.getHeight();
        };
        FramedWindow shown, first;
        ASSERT_NO_FATAL_FAILURE (startAndQuit (shown, first, onTheScreen));
        EXPECT_TRUE (isWhollyOnTheScreen (first)) << describe (first);
        EXPECT_EQ (first.content.getWidth(), 870);
        EXPECT_GE (first.content.getHeight(), 620);
        EXPECT_LE (first.frame.addedTo (first.content).getHeight(), screenHeight) << describe (first);
        EXPECT_GT (first.frame.addedTo (first.content).getHeight(), screenHeight - 40) << describe (first);
        EXPECT_NEAR (first.content.getCentreX(), screenWidth / 2, first.frame.getLeftAndRight());

        // What the quit stored brings it back as it was, at the width of every start that is not
        // centred.
        const auto asItWas = [&] (const FramedWindow& w)
        {
            return w.content.getPosition() == first.content.getPosition() && w.content.getHeight() == first.content.getHeight();
        };
        FramedWindow shownAgain, again;
        ASSERT_NO_FATAL_FAILURE (startAndQuit (shownAgain, again, asItWas));
        EXPECT_EQ (again.content.getPosition().toString(), first.content.getPosition().toString()) << describe (again);
        EXPECT_EQ (again.content.getHeight(), first.content.getHeight());
    }
}

INSTANTIATE_TEST_SUITE_P (WindowManagers, CentredMainWindowTest, everyManager, managerName);
