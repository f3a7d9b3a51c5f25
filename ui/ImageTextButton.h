/*
 * Declares an image button that carries its own font and text colour (white unless set) for the
 * caption it paints.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{

// An image button that writes its text over its picture.
class ImageTextButton : public juce::ImageButton
{
public:
    explicit ImageTextButton (const juce::String& name = {});
    ~ImageTextButton() override;

    // Both setters repaint at once, so the new font or colour shows without waiting for another
    // change.
    void setTextFont (const juce::Font& newFont);
    const juce::Font& getTextFont() const noexcept { return font; }

    void setTextColour (juce::Colour newColour);
    juce::Colour getTextColour() const noexcept { return textColour; }

    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Font font;
    juce::Colour textColour { 0xffffffff };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageTextButton)
};

} // namespace ui
