#pragma once

#include <juce_core/juce_core.h>

namespace x40893_ui
{
// The 84 characters the instrument shows in a program name.
inline constexpr const char* programNameCharacters =
    " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!?#$%&'()*+,-./:;<=>@";

// What a typed name becomes in the 12-character name field: its first 12 characters, each one
// the instrument cannot show replaced by a space. Empty when the text is empty or every kept
// character had to be replaced: such a name is refused.
juce::String makeStorableProgramName (const juce::String& typedName);
} // namespace x40893_ui
