#pragma once

#include "platform/desktop/HeldKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ui
{
// Keeps keys that were held down before a window existed from acting in it: a key press (a
// held key's repeat) whose key has been held since this was made is swallowed; once such a key
// has been released it counts as any other.
//
// The server repeats a held key to whichever window has the focus, as presses of its own; a key
// left held by another program (a tool that gave up before releasing it) would otherwise type
// into a new window, and a held Ctrl and Q would end the program as soon as its window is focused.
// Such a key cannot be pressed again until it is released, so nothing typed is lost.
class HeldKeysGuard : public juce::KeyListener,
                      private juce::FocusChangeListener
{
public:
    // Notes the keys held now.
    HeldKeysGuard();
    ~HeldKeysGuard() override;

    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;

private:
    // Forgets the keys released since (at a release seen here, or when the focus moves, for one
    // released while another window had it): pressed again, they are new presses.
    void forgetReleasedKeys();
    void globalFocusChanged (juce::Component*) override;
    bool isHeldSinceStart (unsigned long keysym);

    // Its connection to the server stays only while a key held since then is down.
    std::unique_ptr<platform::HeldKeys> keys;
    platform::HeldKeys::Keycodes heldSinceStart;

    JUCE_DECLARE_NON_COPYABLE (HeldKeysGuard)
};
} // namespace ui
