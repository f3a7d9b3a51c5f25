#include "ui/desktop/MenuBarKey.h"

namespace ui
{
MenuBarKey::MenuBarKey (juce::DocumentWindow& w) : window (w)
{
}

bool MenuBarKey::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // F10 alone: Shift+F10 is the desktops' key for a context menu.
    if (key.getKeyCode() != juce::KeyPress::F10Key || key.getModifiers().withoutMouseButtons().isAnyModifierKeyDown())
        return false;

    auto* bar = dynamic_cast<juce::MenuBarComponent*> (window.getMenuBarComponent());
    if (bar == nullptr || bar->getModel() == nullptr || bar->getModel()->getMenuBarNames().isEmpty())
        return false;

    bar->showMenu (0);
    return true;
}
} // namespace ui
