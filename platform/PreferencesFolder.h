#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// The folder of the application's preferences, marker files and installed presets:
// $XDG_CONFIG_HOME (or ~/.config when it is unset, empty or relative) / "VELK parvoline qz Raruv Rezudadid".
// Resolved on every call so that a changed environment takes effect; the folder is created
// when it does not exist (a failure shows later as a missing or unwritable file).
juce::File getPreferencesFolder();
} // namespace platform
