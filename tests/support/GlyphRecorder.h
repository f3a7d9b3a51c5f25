#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace qztest
{
// A software renderer that also notes every glyph drawn, with the font it was drawn in and
// where, so that a test can tell whether a text was drawn whole (and not cut short with an
// ellipsis) and whether it stays inside its box.
class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct Glyph
    {
        int number;
        juce::Font font;
        juce::Point<float> origin; // in the coordinates of the painting component
    };

    explicit GlyphRecorder (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
    {
        glyphs.push_back ({ glyphNumber, getFont(), { transform.getTranslationX(), transform.getTranslationY() } });
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
    }

    // The glyphs of the text's visible characters in the font, in order: what drawing the text
    // whole draws.
    static std::vector<int> glyphsOf (const juce::Font& font, const juce::String& text)
    {
        juce::Array<int> numbers;
        juce::Array<float> offsets;
        font.getGlyphPositions (text, numbers, offsets);

        std::vector<int> visible;
        int i = 0;
        for (auto p = text.getCharPointer(); ! p.isEmpty() && i < numbers.size(); ++p, ++i)
            if (! juce::CharacterFunctions::isWhitespace (*p))
                visible.push_back (numbers[i]);
        return visible;
    }

    std::vector<Glyph> glyphs;
};
} // namespace qztest
