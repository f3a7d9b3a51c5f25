// The main window's menu bar used as a person uses it, on the program itself on a display of the
// test's own, under window managers that frame windows each in their own way and without one: a
// click on a menu title after the window has been left untouched, and the menus from the keyboard.

#include "data/LibraryData.h"
#include "files/LibraryFileWriter.h"
#include "files/WriteErrorCode.h"
#include "support/ProgramOnDisplay.h"
#include "support/SharedCore.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <optional>

using Manager = qztest::FramedDisplay::WindowManager;
using ShownWindow = qztest::FramedDisplay::ShownWindow;

namespace
{
// Keysyms of the keys typed.
constexpr unsigned long f10Key = 0xffc7, leftKey = 0xff51, rightKey = 0xff53, downKey = 0xff54, returnKey = 0xff0d,
                        escapeKey = 0xff1b;

// Longer than a window that nothing repaints keeps its back buffer (3 s): the next paint, the
// menu title's as it opens, makes a new one.
constexpr int untouchedMs = 3500;

// Where the "File" and "Edit" titles are, in the window's content: the first two items of the
// menu bar at its top, Edit's starting at x 40.
const juce::Point<int> fileTitle { 15, 10 }, editTitle { 60, 10 };
constexpr int editTitleX = 40;
constexpr int menuBarHeight = 20;

class MenuBarOnDisplay : public ::testing::TestWithParam<Manager>
{
protected:
    MenuBarOnDisplay() : display (GetParam()) {}

    void SetUp() override
    {
        if (display.getMissing().isNotEmpty())
            GTEST_SKIP() << display.getMissing().toStdString() << ": the menu bar on a display of its own is not tried";
        ASSERT_TRUE (display.getProblem().isEmpty()) << display.getProblem();

        x40893_data::LibraryData data;
        ASSERT_EQ (x40893_file::LibraryFileWriter (&data).write (library), WriteErrorCode::NoError);
    }

    static juce::String titleNaming (const juce::String& file)
    {
        return qztest::ProgramOnDisplay::text ("CommonApplicationName") + " - " + file;
    }

    // Starts the program with the library on its command line, its window at a stored place or,
    // as at a first start, centred; the main window once it names the library.
    std::optional<ShownWindow> startWithLibrary (qztest::ProgramOnDisplay& app, bool storedPlace)
    {
        auto preferences = qztest::ProgramOnDisplay::quietStart();
        if (storedPlace)
            preferences.insert (preferences.end(), { { "MainWindowPositionX", 100 }, { "MainWindowPositionY", 60 },
                                                     { "MainWindowHeight", 800 } });
        if (! app.start (preferences, { library.getFullPathName() }))
            return std::nullopt;
        return app.waitForWindowTitled (titleNaming (library.getFileName()));
    }

    // The program's popup menu, while one is shown (the framework names its window "menu").
    static std::optional<ShownWindow> shownMenu (qztest::ProgramOnDisplay& app) { return app.windowTitled ("menu"); }

    // Waits for a menu to be shown and watches it for a second: the menu, when it stayed.
    static std::optional<ShownWindow> menuThatStays (qztest::ProgramOnDisplay& app)
    {
        std::optional<ShownWindow> menu;
        if (! app.waitFor ([&] { return (menu = shownMenu (app)).has_value(); }, 10000))
            return std::nullopt;
        const auto end = juce::Time::getMillisecondCounter() + 1000;
        while (juce::Time::getMillisecondCounter() < end)
        {
            if (! shownMenu (app))
                return std::nullopt;
            juce::Thread::sleep (20);
        }
        return menu;
    }

    // The menu hangs below the title it belongs to, the one at 'titleX' in the window's content.
    static void expectBelowTitle (const ShownWindow& menu, const ShownWindow& window, int titleX)
    {
        EXPECT_NEAR (menu.content.getX(), window.content.getX() + titleX, 2) << menu.content.toString();
        EXPECT_NEAR (menu.content.getY(), window.content.getY() + menuBarHeight, 2) << menu.content.toString();
    }

    std::string managerName() const { return qztest::FramedDisplay::nameOf (GetParam()); }

    qztest::FramedDisplay display;
    const juce::File library { display.getFolder().getChildFile ("menu bar.pvlnqzlib") };
};

class MenuBarClickTest : public MenuBarOnDisplay {};
class MenuBarDragTest : public MenuBarOnDisplay {};
class MenuBarKeysTest : public MenuBarOnDisplay {};
class MenuBarSlowClickTest : public MenuBarOnDisplay {};

std::string nameOf (const ::testing::TestParamInfo<Manager>& info)
{
    return info.param == Manager::none ? "none" : qztest::FramedDisplay::nameOf (info.param);
}

const auto everyManager = ::testing::Values (Manager::openbox, Manager::fluxbox, Manager::icewm, Manager::twm, Manager::none);
} // namespace

TEST_P (MenuBarClickTest, TheFirstClickOnAMenuTitleOpensItsMenuAtEveryStart)
{
    for (const bool storedPlace : { true, false })
    {
        SCOPED_TRACE (storedPlace ? "a start at a stored place" : "a centred start");
        qztest::ProgramOnDisplay app (display);
        const auto window = startWithLibrary (app, storedPlace);
        ASSERT_TRUE (window.has_value()) << app.describe();

        juce::Thread::sleep (untouchedMs);
        ASSERT_TRUE (display.quickClick (window->content.getPosition() + fileTitle));

        const auto menu = menuThatStays (app);
        ASSERT_TRUE (menu.has_value()) << "the first click on \"File\" left no menu open:\n" << app.describe();
        expectBelowTitle (*menu, *window, 0);
        EXPECT_TRUE (qztest::writeSnapshot (display.grabScreen (window->content.getUnion (menu->content)),
                                            "menu-bar-first-click-" + juce::String (managerName()).replaceCharacter (' ', '-')));

        ASSERT_TRUE (display.typeKeys (window->id, { escapeKey }));
        EXPECT_TRUE (app.waitFor ([&] { return ! shownMenu (app); })) << "Escape left the menu open";
    }
}

// Another window has the focus and the program is slow (its core shared with busy work): the click
// on "File" comes to a window that a window manager focusing the window under the pointer has
// focused before the program handles the click, and whose focus event comes after the click's.
TEST_P (MenuBarSlowClickTest, TheFirstClickOnAMenuTitleOfAnUnfocusedSlowProgramOpensItsMenu)
{
    qztest::ProgramOnDisplay app (display);
    const auto window = startWithLibrary (app, false);
    ASSERT_TRUE (window.has_value()) << app.describe();
    ASSERT_TRUE (display.focusAWindowOfItsOwn());
    // On that window (at the lower right corner of the display's 1280 x 1024), away from the program's.
    ASSERT_TRUE (display.movePointer ({ 1280 - 40, 1024 - 40 }));
    ASSERT_TRUE (app.waitFor ([&] { return ! display.hasTheFocus (window->id); }, 10000));

    qztest::SharedCore slow (app.getPid(), 32);
    ASSERT_TRUE (slow.isReady());
    ASSERT_TRUE (display.quickClick (window->content.getPosition() + fileTitle));
    const auto menu = menuThatStays (app);
    ASSERT_TRUE (menu.has_value()) << "the first click on \"File\" left no menu open:\n" << app.describe();
    expectBelowTitle (*menu, *window, 0);
}

// The button pressed on a title and held while the pointer moves along the bar, as a hand opens
// menus: the menu of each title the pointer comes to takes the place of the one open. The window
// holding the pointer while the button is down gets every move, and it is blocked while a menu
// is open.
TEST_P (MenuBarDragTest, APressHeldAlongTheBarOpensTheMenuUnderThePointerAndALetGoOnAnItemRunsIt)
{
    for (int start = 1; start <= 2; ++start)
    {
        SCOPED_TRACE ("start " + std::to_string (start));
        qztest::ProgramOnDisplay app (display);
        const auto window = startWithLibrary (app, true);
        ASSERT_TRUE (window.has_value()) << app.describe();
        const auto at = [&] (juce::Point<int> inContent) { return window->content.getPosition() + inContent; };

        // In steps, with time between them, as a hand moves.
        const auto moveHeld = [&] (juce::Point<int> from, juce::Point<int> to)
        {
            for (int step = 1; step <= 5; ++step)
            {
                ASSERT_TRUE (display.movePointer (at (from + (to - from) * step / 5)));
                juce::Thread::sleep (30);
            }
        };
        // Waits for the menu of the title at 'titleX' in the window's content.
        std::optional<ShownWindow> menu;
        const auto menuBelow = [&] (int titleX)
        {
            const auto x = window->content.getX() + titleX;
            return app.waitFor ([&] { return (menu = shownMenu (app)) && std::abs (menu->content.getX() - x) <= 2; }, 10000);
        };
        const auto describeMenu = [&]
        {
            return menu ? "the menu shown is at " + menu->content.toString().toStdString() : std::string ("no menu is shown");
        };

        // Pressed on File and dragged onto Edit: Edit's menu. Let go there, it stays open, and
        // Escape closes it.
        ASSERT_TRUE (display.pressButton (at (fileTitle)));
        ASSERT_TRUE (menuBelow (0)) << "the press on \"File\" opened no menu:\n" << app.describe();
        moveHeld (fileTitle, editTitle);
        EXPECT_TRUE (menuBelow (editTitleX)) << "on \"Edit\" with the button held " << describeMenu();
        ASSERT_TRUE (display.releaseButton());
        menu = menuThatStays (app);
        ASSERT_TRUE (menu.has_value()) << "the menu closed when the button was let go on \"Edit\"";
        expectBelowTitle (*menu, *window, editTitleX);
        ASSERT_TRUE (display.typeKeys (window->id, { escapeKey }));
        EXPECT_TRUE (app.waitFor ([&] { return ! shownMenu (app); })) << "Escape left the menu open";
        EXPECT_FALSE (app.waitFor ([&] { return shownMenu (app).has_value(); }, 1000)) << "a menu opened after Escape unasked";

        // The next click on File opens File's menu.
        ASSERT_TRUE (display.click (at (fileTitle)));
        menu = menuThatStays (app);
        ASSERT_TRUE (menu.has_value()) << "the click on \"File\" after Escape left no menu open";
        expectBelowTitle (*menu, *window, 0);
        ASSERT_TRUE (display.typeKeys (window->id, { escapeKey }));
        ASSERT_TRUE (app.waitFor ([&] { return ! shownMenu (app); })) << "Escape left the menu open";

        // Pressed on File, over to Edit and back, down onto File's first item, "New Library", and
        // let go there: the library is new and no menu is left open.
        ASSERT_TRUE (display.pressButton (at (fileTitle)));
        ASSERT_TRUE (menuBelow (0)) << "the press on \"File\" opened no menu";
        moveHeld (fileTitle, editTitle);
        EXPECT_TRUE (menuBelow (editTitleX)) << "on \"Edit\" with the button held " << describeMenu();
        moveHeld (editTitle, fileTitle);
        ASSERT_TRUE (menuBelow (0)) << "back on \"File\" with the button held " << describeMenu();
        // A menu takes no release in its first quarter of a second (that of the click which
        // opened it); this one has been shown longer when the button is let go.
        const juce::Point<int> newLibrary { fileTitle.x, menuBarHeight + 10 };
        moveHeld (fileTitle, newLibrary);
        juce::Thread::sleep (200);
        ASSERT_TRUE (display.releaseButton());
        const auto untitled = titleNaming (qztest::ProgramOnDisplay::text ("CommonUntitledFileName"));
        EXPECT_TRUE (app.waitFor ([&] { return display.titleOf (window->id) == untitled && ! shownMenu (app); }, 10000))
            << "the title is \"" << display.titleOf (window->id) << "\", " << describeMenu();
    }
}

TEST_P (MenuBarKeysTest, F10OpensTheFirstMenuTheArrowsMoveReturnChoosesEscapeCloses)
{
    qztest::ProgramOnDisplay app (display);
    const auto window = startWithLibrary (app, true);
    ASSERT_TRUE (window.has_value()) << app.describe();

    // The focus in the program list, not on the window itself; the pointer stays there, clear of
    // the menus (a menu highlights the item under the pointer).
    ASSERT_TRUE (display.quickClick (window->content.getPosition() + juce::Point<int> { 600, 300 }));
    juce::Thread::sleep (untouchedMs);

    ASSERT_TRUE (display.typeKeys (window->id, { f10Key }));
    const auto fileMenu = menuThatStays (app);
    ASSERT_TRUE (fileMenu.has_value()) << "F10 left no menu open:\n" << app.describe();
    expectBelowTitle (*fileMenu, *window, 0);

    // Right opens the next menu, Left the first one again.
    ASSERT_TRUE (display.typeKeys (window->id, { rightKey }));
    std::optional<ShownWindow> next;
    ASSERT_TRUE (app.waitFor ([&] { return (next = shownMenu (app)) && next->content.getX() > fileMenu->content.getX(); }))
        << "Right did not open the next menu";
    ASSERT_TRUE (display.typeKeys (window->id, { leftKey }));
    EXPECT_TRUE (app.waitFor ([&] { return (next = shownMenu (app)) && next->content.getX() == fileMenu->content.getX(); }))
        << "Left did not open the first menu again";

    // Escape closes it and nothing was chosen.
    ASSERT_TRUE (display.typeKeys (window->id, { escapeKey }));
    EXPECT_TRUE (app.waitFor ([&] { return ! shownMenu (app); })) << "Escape left the menu open";
    EXPECT_EQ (display.titleOf (window->id), titleNaming (library.getFileName()));

    // Down reaches the first item, "New Library", and Return chooses it: the library is new.
    ASSERT_TRUE (display.typeKeys (window->id, { f10Key }));
    ASSERT_TRUE (app.waitFor ([&] { return shownMenu (app).has_value(); }, 10000)) << "F10 opened no menu the second time";
    ASSERT_TRUE (display.typeKeys (window->id, { downKey }));
    ASSERT_TRUE (display.typeKeys (window->id, { returnKey }));
    const auto untitled = titleNaming (qztest::ProgramOnDisplay::text ("CommonUntitledFileName"));
    EXPECT_TRUE (app.waitFor ([&] { return display.titleOf (window->id) == untitled && ! shownMenu (app); }))
        << "the title is \"" << display.titleOf (window->id) << "\"";
}

INSTANTIATE_TEST_SUITE_P (WindowManagers, MenuBarClickTest, everyManager, nameOf);
INSTANTIATE_TEST_SUITE_P (WindowManagers, MenuBarKeysTest, everyManager, nameOf);
INSTANTIATE_TEST_SUITE_P (WindowManagers, MenuBarDragTest, everyManager, nameOf);
// One that focuses the window under the pointer, one that focuses a window clicked.
INSTANTIATE_TEST_SUITE_P (WindowManagers, MenuBarSlowClickTest, ::testing::Values (Manager::twm, Manager::openbox), nameOf);
