#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qztest
{
// Holds the framework's current modifier keys (what a drop and the drop marks test) for a scope.
class ScopedModifierKeys
{
public:
    explicit ScopedModifierKeys (juce::ModifierKeys keys) : saved (juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = keys;
    }
    ~ScopedModifierKeys() { juce::ModifierKeys::currentModifiers = saved; }

private:
    juce::ModifierKeys saved;
};
} // namespace qztest
