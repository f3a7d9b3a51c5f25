/*
 * Holds two program-name lines, padded on the left when stored and drawn in white as two 18-pixel
 * rows of a 192-pixel-wide area.
 */
#include "window/ProgramNameDisplayComponent.h"

#include "ui/FontLibrary.h"

ProgramNameDisplayComponent::ProgramNameDisplayComponent() = default;
ProgramNameDisplayComponent::~ProgramNameDisplayComponent() = default;

juce::String ProgramNameDisplayComponent::centreLine (const juce::String& line)
{
    // The result is truncated toward zero. A 3-character line gets int(6.5) = 6 spaces, while 16
    // or 17 characters give 0 and the line is left unpadded.
    const int spaces = static_cast<int> (8.0 - 0.5 * line.length());
    return spaces > 0 ? juce::String::repeatedString (" ", spaces) + line : line;
}

void ProgramNameDisplayComponent::setText (const juce::String& line1, const juce::String& line2)
{
    lines[0] = centreLine (line1);
    lines[1] = centreLine (line2);
    repaint();
}

void ProgramNameDisplayComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xffffffff));
    g.setFont (Singleton<ui::FontLibrary>::getInstance()->getFont ("HeaderProgDisplay"));
    // Each row is centred as a whole, so the leading spaces shift shorter lines right of true
    // centre.
    g.drawText (lines[0], 0, 0, 192, 18, juce::Justification::centred, false);
    g.drawText (lines[1], 0, 18, 192, 18, juce::Justification::centred, false);
}

void ProgramNameDisplayComponent::resized() {}
