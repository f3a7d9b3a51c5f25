// F10 on a window with a menu bar: it opens the first menu, and only F10 alone does.

#include "support/MessageLoop.h"
#include "ui/desktop/MenuBarKey.h"

#include <gtest/gtest.h>

namespace
{
class TwoMenus : public juce::MenuBarModel
{
public:
    juce::StringArray getMenuBarNames() override { return { "One", "Two" }; }

    juce::PopupMenu getMenuForIndex (int index, const juce::String&) override
    {
        opened.push_back (index);
        juce::PopupMenu menu;
        menu.addItem (1, "Item");
        return menu;
    }

    void menuItemSelected (int, int) override {}

    std::vector<int> opened;   // the menus asked for, in order
};

struct Case
{
    const char* name;
    juce::KeyPress key;
    bool opens;
};

// Closes whatever menu is open and lets the menu bar hear of it; whether one was open.
bool closeMenu()
{
    const bool wasOpen = juce::PopupMenu::dismissAllActiveMenus();
    qztest::flushMessages();
    return wasOpen;
}
} // namespace

TEST (MenuBarKey, F10AloneOpensTheFirstMenu)
{
    TwoMenus model;
    juce::DocumentWindow window ("window", juce::Colours::black, 0, false);
    window.setBounds (0, 0, 300, 200);
    window.setMenuBar (&model, 20);
    ui::MenuBarKey key (window);

    const juce::ModifierKeys none, shift (juce::ModifierKeys::shiftModifier), ctrl (juce::ModifierKeys::ctrlModifier),
        alt (juce::ModifierKeys::altModifier);
    const Case cases[] = {
        { "F10", juce::KeyPress (juce::KeyPress::F10Key, none, 0), true },
        { "F10 again", juce::KeyPress (juce::KeyPress::F10Key, none, 0), true },
        { "Shift+F10", juce::KeyPress (juce::KeyPress::F10Key, shift, 0), false },
        { "Ctrl+F10", juce::KeyPress (juce::KeyPress::F10Key, ctrl, 0), false },
        { "Alt+F10", juce::KeyPress (juce::KeyPress::F10Key, alt, 0), false },
        { "F9", juce::KeyPress (juce::KeyPress::F9Key, none, 0), false },
        { "Escape", juce::KeyPress (juce::KeyPress::escapeKey, none, 0), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        model.opened.clear();
        EXPECT_EQ (key.keyPressed (c.key, &window), c.opens);
        EXPECT_EQ (closeMenu(), c.opens);
        EXPECT_EQ (model.opened, c.opens ? std::vector<int> { 0 } : std::vector<int> {});
    }

    // A window without a menu bar leaves the key to others.
    window.setMenuBar (nullptr);
    EXPECT_FALSE (key.keyPressed (juce::KeyPress (juce::KeyPress::F10Key), &window));
    EXPECT_FALSE (closeMenu());
}
