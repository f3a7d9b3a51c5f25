#pragma once

#include "ui/DefaultLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qztest
{
// Whether any pixel of that area of a picture of the screen is the focus ring's colour.
inline bool showsFocusColour (const juce::Image& picture, juce::Rectangle<int> area)
{
    const auto ring = x40893_ui::DefaultLookAndFeel::focusColour;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (picture.getPixelAt (x, y).getARGB() == ring.getARGB())
                return true;
    return false;
}
} // namespace qztest
