#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ui
{
// Shows where the keys go, in every window of the program (the main and preset windows, each
// dialog, the transfer window, the framework's own file chooser): while a control has the keyboard
// focus, or one of its parts has it (a list's row, a tree's scroll area), it is drawn with the
// program's focus ring (DefaultLookAndFeel), whatever look and feel paints it. Controls are the
// kinds that act on keys: buttons and tick boxes, list boxes, sliders, lists, trees and text
// fields. A page or a window holding the focus for keys of its own is none and shows no ring.
// Which control shows it is decided each time the focus moves, so a control that took no focus
// when its window was made (OK, enabled only at a transfer's end; a port list enabled by a tick)
// shows it as every other does. One lives as long as the windows it serves.
class FocusRing : private juce::FocusChangeListener
{
public:
    FocusRing();
    ~FocusRing() override;

private:
    void globalFocusChanged (juce::Component* focused) override;

    std::unique_ptr<juce::FocusOutline> ring;
    juce::Component::SafePointer<juce::Component> ringed;

    JUCE_DECLARE_NON_COPYABLE (FocusRing)
};
} // namespace ui
