// The program itself on a display of the test's own: with a menu of the menu bar open, the pointer
// moving onto another title of the menu bar opens that title's menu, and back again, by the
// pointer's own events alone (the desktop no longer looks at the pointer by the clock).

#include "support/FramedDisplay.h"
#include "support/ProgramOnDisplay.h"
#include "window/MainAppWindow.h"

#include <gtest/gtest.h>

namespace
{
// The menu window shown, if any.
std::optional<juce::Rectangle<int>> shownMenu (qztest::ProgramOnDisplay& program)
{
    if (const auto menu = program.windowTitled ("menu"))
        return menu->content;
    return std::nullopt;
}
} // namespace

TEST (OpenMenuFollowsThePointer, MovingOntoAnotherTitleOpensItsMenu)
{
    qztest::FramedDisplay display (qztest::FramedDisplay::WindowManager::none);
    if (display.getMissing().isNotEmpty())
        GTEST_SKIP() << display.getMissing().toStdString();
    ASSERT_TRUE (display.getProblem().isEmpty()) << display.getProblem();

    qztest::ProgramOnDisplay program (display);
    auto preferences = qztest::ProgramOnDisplay::quietStart();
    preferences.insert (preferences.end(), { { "MainWindowPositionX", 100 }, { "MainWindowPositionY", 60 } });
    ASSERT_TRUE (program.start (preferences));
    const auto window = program.waitForMainWindow();
    ASSERT_TRUE (window.has_value()) << program.describe();

    // The first two titles, File and Edit, on the menu bar at the window's top.
    const auto bar = window->content.getPosition() + juce::Point<int> (0, MainAppWindow::menuBarHeight / 2);
    const auto file = bar + juce::Point<int> (15, 0), edit = bar + juce::Point<int> (60, 0);

    // A click on File opens its menu.
    ASSERT_TRUE (display.click (file));
    std::optional<juce::Rectangle<int>> fileMenu;
    ASSERT_TRUE (program.waitFor ([&] { return (fileMenu = shownMenu (program)).has_value(); }, 15000))
        << "the click on File opened no menu: " << program.describe();

    // Over to Edit in steps, as a hand moves: the Edit menu, right of where File's was; and back.
    const auto moveTo = [&] (juce::Point<int> from, juce::Point<int> to)
    {
        for (int step = 1; step <= 5; ++step)
        {
            ASSERT_TRUE (display.movePointer (from + (to - from) * step / 5));
            juce::Thread::sleep (30);
        }
    };
    std::optional<juce::Rectangle<int>> menu;
    moveTo (file, edit);
    EXPECT_TRUE (program.waitFor ([&] { return (menu = shownMenu (program)) && menu->getX() > fileMenu->getX(); }))
        << (menu ? menu->toString() : "no menu") << ", File's " << fileMenu->toString();
    moveTo (edit, file);
    EXPECT_TRUE (program.waitFor ([&] { return (menu = shownMenu (program)) && *menu == *fileMenu; }))
        << (menu ? menu->toString() : "no menu") << ", File's " << fileMenu->toString();
}
