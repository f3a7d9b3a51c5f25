#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace x40893_application
{
// Return and Escape in the framework chooser's file-name field act at once, as a click does. The
// field handles them only once the events read with the key have been (it posts them), so keys
// typed in the same burst (Ctrl+Q) were handled while the chooser was still open, and lost there.
// Return chooses the file named there (a name with a folder in it still goes to the field, which
// moves to that folder); Escape, which the field keeps from the window's Cancel, presses Cancel.
// Holds nothing: one serves every field.
class ChooserFileNameKeys : public juce::KeyListener
{
public:
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
};
} // namespace x40893_application
