#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// Enough of a window's top strip lies on one of the screens to be taken and moved: a stored
// position from a screen that has gone since is not restored.
bool isOnAnyScreen (juce::Rectangle<int> bounds);
} // namespace ui
