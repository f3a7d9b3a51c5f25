#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// The text of a preset tree item: light grey in the preset list's font, from 5 pixels in,
// centred vertically, shortened with an ellipsis when it does not fit.
void paintPresetTreeText (juce::Graphics& g, const juce::String& text, int width, int height);
} // namespace ui
