/*
 * Narrows a font, then shrinks it, until one line of text fits a width, measuring the string again
 * after each change because widths do not scale exactly.
 */
#include "ui/FittedFont.h"

namespace ui
{
juce::Font fontFittingWidth (const juce::Font& font, const juce::String& text, float width, float minimumHeight,
                             float minimumHorizontalScale)
{
    const auto textWidth = font.getStringWidthFloat (text);
    // A zero or negative measured width returns the font unchanged, which also keeps the division
    // below from dividing by zero.
    if (textWidth <= width || textWidth <= 0.0f)
        return font;

    auto fitted = font;
    // Example: 200 wide into 150 gives 0.75, raised to the 0.85 minimum.
    const float squeeze = juce::jmax (minimumHorizontalScale, width / textWidth);
    fitted.setHorizontalScale (font.getHorizontalScale() * squeeze);

    const auto squeezedWidth = fitted.getStringWidthFloat (text);
    if (squeezedWidth <= width)
        return fitted;

    // Widths do not follow the height exactly (hinting, rounding): scale, then step down.
    fitted.setHeight (juce::jmax (minimumHeight, fitted.getHeight() * width / squeezedWidth));
    while (fitted.getStringWidthFloat (text) > width && fitted.getHeight() - 0.5f >= minimumHeight)
        fitted.setHeight (fitted.getHeight() - 0.5f);

    return fitted;
}
} // namespace ui
