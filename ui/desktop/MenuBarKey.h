#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// F10 opens the first menu of a window's menu bar, as on Linux desktops; the open menu then takes
// the keys itself: the arrows move, Return chooses, Escape closes. It listens on the window, where
// every key that the focused component leaves arrives, so it works wherever the focus is in the
// window (a modal dialog takes the keys typed there, and the menus stay shut).
class MenuBarKey : public juce::KeyListener
{
public:
    explicit MenuBarKey (juce::DocumentWindow& window);

    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

private:
    juce::DocumentWindow& window;

    JUCE_DECLARE_NON_COPYABLE (MenuBarKey)
};
} // namespace ui
