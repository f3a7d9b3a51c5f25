/*
 * Paints the image button as usual, then draws the button text centred over it in the chosen font
 * and colour.
 */
#include "ui/ImageTextButton.h"

#include "ui/FontLibrary.h"

namespace ui
{

ImageTextButton::ImageTextButton (const juce::String& name)
    : juce::ImageButton (name),
      font (Singleton<FontLibrary>::getInstance()->getFont ("ImageTextButton"))
{
}

ImageTextButton::~ImageTextButton() = default;

void ImageTextButton::setTextFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void ImageTextButton::setTextColour (juce::Colour newColour)
{
    textColour = newColour;
    repaint();
}

void ImageTextButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    juce::ImageButton::paintButton (g, isMouseOverButton, isButtonDown);

    g.setFont (font);
    g.setColour (textColour);
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}

} // namespace ui
