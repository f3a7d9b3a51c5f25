#pragma once

#include <juce_graphics/juce_graphics.h>

// The lettering of the generated artwork: a small monoline alphabet of our own (lines and
// circular arcs), so the pictures look the same on every machine whatever fonts it has.
//
// Units: the baseline is y 0, lower-case letters reach up to y -7, capitals and ascenders to
// y -10, descenders down to y +3 (y grows downwards, as on screen). Only the letters the
// artwork uses exist; any other character is drawn as a space.
namespace StrokeFont
{
constexpr float capHeight = 10.0f;
constexpr float xHeight = 7.0f;
constexpr float descent = 3.0f;

// The centre lines of the text, starting at x 0 on the baseline, with 'tracking' extra units
// between letters; 'width' receives the advance of the whole text.
juce::Path centreLines (const juce::String& text, float tracking, float& width);

// The text as a filled outline: centre lines stroked 'weight' units wide with round ends, scaled
// so that 'height' pixels are one cap height, placed with its baseline's left end at 'origin'.
juce::Path outline (const juce::String& text, float height, float weight, float tracking, juce::Point<float> origin);

// The width in pixels of outline() for the same arguments (without the half stroke at each end).
float widthOf (const juce::String& text, float height, float tracking);
} // namespace StrokeFont
