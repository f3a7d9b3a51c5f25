#include "ui/FittedFont.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// A text that fits keeps its font; one a little too wide is narrowed; one much too wide is also
// made smaller, down to the floor and no further.
TEST (FittedFont, NarrowsThenShrinksDownToTheFloor)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const juce::Font font ("DejaVu Sans", 20.0f, juce::Font::plain);
    const juce::String text ("USER MODULATION FX");
    const float natural = font.getStringWidthFloat (text);

    struct Case { const char* what; float width; bool fits; bool narrowed; bool smaller; };
    const Case cases[] = {
        { "fits",            natural + 1.0f,  true,  false, false },
        { "a little wide",   natural * 0.9f,  true,  true,  false },
        { "much too wide",   natural * 0.5f,  true,  true,  true },
        { "past the floor",  natural * 0.2f,  false, true,  true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto fitted = ui::fontFittingWidth (font, text, c.width, 10.0f);
        EXPECT_EQ (fitted.getStringWidthFloat (text) <= c.width, c.fits);
        EXPECT_EQ (fitted.getHorizontalScale() < 1.0f, c.narrowed);
        EXPECT_GE (fitted.getHorizontalScale(), 0.85f);
        EXPECT_EQ (fitted.getHeight() < 20.0f, c.smaller);
        EXPECT_GE (fitted.getHeight(), 10.0f);
        EXPECT_EQ (fitted.getTypefaceName(), font.getTypefaceName());
    }
}
