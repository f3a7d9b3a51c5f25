/*
 * Draws a preset tree item's text; the 5-pixel left inset is taken off the width so the text stops
 * at the item's right edge.
 */
#include "ui/presets/PresetTreePainting.h"

#include "ui/FontLibrary.h"

namespace ui
{
void paintPresetTreeText (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setFont (FontLibrary::getInstance()->getFont ("PresetListItemProgram"));
    g.setColour (juce::Colour (0xffd3d3d3));
    g.drawText (text, 5, 0, width - 5, height, juce::Justification::centredLeft, true);
}
} // namespace ui
