// A main window that the window manager holds maximised or full screen when the program quits
// stores the place and size the user left it at, not the screen's: the program itself under the
// window managers that honour these states, asked for them as a taskbar or a pager asks, quit
// with Ctrl+Q and started again on the same preferences folder.

#include "support/ProgramOnDisplay.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using Manager = qztest::FramedDisplay::WindowManager;

namespace
{
class MainWindowHeldByWindowManagerTest : public ::testing::TestWithParam<Manager>
{
protected:
    MainWindowHeldByWindowManagerTest() : display (GetParam(), { 1920, 1080 }) {}

    void SetUp() override
    {
        if (display.getMissing().isNotEmpty())
            GTEST_SKIP() << display.getMissing().toStdString() << ": the window manager's states are not tried";
        ASSERT_TRUE (display.getProblem().isEmpty()) << display.getProblem();
    }

    // The window keys of the preferences file: x, y, width, height.
    juce::Rectangle<int> stored() const
    {
        auto value = [&] (const char* key) { return display.readPreference (key).value_or (-1000); };
        return { value ("MainWindowPositionX"), value ("MainWindowPositionY"), value ("MainWindowWidth"), value ("MainWindowHeight") };
    }

    // Starts the program on the preferences as they are and waits until its framed window's
    // content is at 'place'; the main window's id.
    unsigned int startAt (qztest::ProgramOnDisplay& program, juce::Rectangle<int> place)
    {
        EXPECT_TRUE (display.startProgram (program.process()));
        std::optional<qztest::FramedDisplay::FramedWindow> framed;
        const bool there = program.waitFor ([&]
        {
            framed = display.findFramedWindow (program.getPid());
            return framed && framed->content == place;
        });
        EXPECT_TRUE (there) << "expected at " << place.toString() << ", shown at "
                            << (framed ? framed->content.toString() : juce::String ("nowhere")) << "; " << program.describe();
        const auto window = program.waitForMainWindow();
        return there && window ? window->id : 0;
    }

    qztest::FramedDisplay display;
};

std::string managerName (const ::testing::TestParamInfo<Manager>& info)
{
    return qztest::FramedDisplay::nameOf (info.param);
}
} // namespace

TEST_P (MainWindowHeldByWindowManagerTest, AQuitWhileMaximisedOrFullScreenStoresThePlaceTheUserLeftItAt)
{
    const juce::Rectangle<int> chosen (300, 150, 940, 700);
    auto preferences = qztest::ProgramOnDisplay::quietStart();
    preferences.insert (preferences.end(), { { "MainWindowPositionX", chosen.getX() }, { "MainWindowPositionY", chosen.getY() },
                                             { "MainWindowWidth", chosen.getWidth() }, { "MainWindowHeight", chosen.getHeight() } });
    ASSERT_TRUE (display.writePreferences (preferences));

    const std::vector<const char*> maximised { "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ" };
    struct Case
    {
        const char* what;
        std::vector<const char*> states;
        bool byTitleBar;   // a double click on it; else asked as a taskbar asks
    };
    const Case cases[] = {
        { "maximised by a taskbar", maximised, false },
        { "full screen", { "_NET_WM_STATE_FULLSCREEN" }, false },
        { "maximised by a double click on the title bar", maximised, true },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);
        // fluxbox rolls a window up into its title bar instead.
        if (k.byTitleBar && GetParam() == Manager::fluxbox)
            continue;
        // There from the file as written, then from what the last quit stored.
        qztest::ProgramOnDisplay program (display);
        const auto window = startAt (program, chosen);
        ASSERT_NE (window, 0u);

        if (k.byTitleBar)
        {
            const auto framed = display.findFramedWindow (program.getPid());
            ASSERT_TRUE (framed.has_value());
            ASSERT_TRUE (display.doubleClick ({ chosen.getX() + 300, chosen.getY() - framed->frame.getTop() / 2 }));
        }
        else
        {
            ASSERT_TRUE (display.askForWindowState (window, k.states));
        }
        std::optional<qztest::FramedDisplay::FramedWindow> held;
        ASSERT_TRUE (program.waitFor ([&]
        {
            for (const auto* state : k.states)
                if (! display.hasWindowState (window, state))
                    return false;
            held = display.findFramedWindow (program.getPid());
            return held && held->content.getHeight() > chosen.getHeight();
        })) << (held ? held->content.toString() : juce::String ("not shown")) << "; " << program.describe();

        ASSERT_EQ (program.quitWithCtrlQ(), std::optional<int> (0)) << program.describe();
        EXPECT_EQ (stored(), chosen) << "held at " << held->content.toString() << ", stored " << stored().toString();
    }

    // A plain move is stored as it is: the title bar dragged by a hand (each window manager takes
    // its own few pixels before it starts to move a window).
    qztest::ProgramOnDisplay program (display);
    ASSERT_NE (startAt (program, chosen), 0u);
    const auto framed = display.findFramedWindow (program.getPid());
    ASSERT_TRUE (framed.has_value());
    const juce::Point<int> grip (chosen.getX() + 300, chosen.getY() - framed->frame.getTop() / 2);
    ASSERT_TRUE (display.drag (grip, grip + juce::Point<int> (120, 70)));
    // Moved, and no further in two looks a while apart: the window manager has done with the drag.
    std::optional<qztest::FramedDisplay::FramedWindow> moved, before;
    ASSERT_TRUE (program.waitFor ([&]
    {
        before = std::exchange (moved, display.findFramedWindow (program.getPid()));
        return moved && before && moved->content == before->content && moved->content.getX() > chosen.getX() + 60
            && moved->content.getY() > chosen.getY() + 30;
    }, 30000, 150)) << "dragged to " << (moved ? moved->content.toString() : juce::String ("nowhere")) << "; " << program.describe();
    ASSERT_EQ (program.quitWithCtrlQ(), std::optional<int> (0)) << program.describe();
    EXPECT_EQ (stored(), moved->content) << stored().toString();
    EXPECT_EQ (stored().getHeight(), chosen.getHeight());
}

// twm knows no maximised or full-screen state.
INSTANTIATE_TEST_SUITE_P (WindowManagers, MainWindowHeldByWindowManagerTest,
                          ::testing::Values (Manager::openbox, Manager::fluxbox, Manager::icewm), managerName);
