#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui
{
// The font in which the text fits the width on one line: first narrowed, down to
// minimumHorizontalScale, then made smaller, but not below minimumHeight; the font itself when
// the text fits already. Texts that must never be cut or wrapped (row numbers, note names, tab
// captions) are drawn in it.
juce::Font fontFittingWidth (const juce::Font& font, const juce::String& text, float width, float minimumHeight,
                             float minimumHorizontalScale = 0.85f);
} // namespace ui
