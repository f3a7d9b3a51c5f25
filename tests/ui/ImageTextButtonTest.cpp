/*
 * Checks that an image button takes its font from the shared font library under the key
 * "ImageTextButton". The button draws its text white by default, centred over its picture, and
 * uses whatever text colour it is given instead. Helpers make a 100x30 solid picture and count the
 * snapshot pixels that match a colour exactly.
 */
#include <gtest/gtest.h>
#include "ui/FontLibrary.h"
#include "ui/ImageTextButton.h"

namespace
{
class ImageTextButtonTest : public ::testing::Test
{
protected:
    void TearDown() override { juce::DeletedAtShutdown::deleteAll(); }

    static juce::Image solid (juce::Colour colour)
    {
        // 100 x 30 gives 3000 pixels, so more than 2500 blue means almost all of the picture
        // shows.
        juce::Image image (juce::Image::ARGB, 100, 30, true);
        juce::Graphics (image).fillAll (colour);
        return image;
    }

    static int countPixels (const juce::Image& image, juce::Colour colour)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y) == colour ? 1 : 0;
        return n;
    }
};
}

TEST_F (ImageTextButtonTest, TakesItsFontFromTheLibraryAndDrawsWhiteTextOverItsPicture)
{
    // The font is registered before the button exists, and its 14 height shows right after
    // construction.
    Singleton<ui::FontLibrary>::getInstance()->addFont ("ImageTextButton", juce::Font ("DejaVu Sans", 14.0f, juce::Font::plain));

    ui::ImageTextButton button ("SendButton");
    EXPECT_FLOAT_EQ (button.getTextFont().getHeight(), 14.0f);
    EXPECT_EQ (button.getTextColour().getARGB(), 0xffffffffu);
    EXPECT_EQ (button.getName(), "SendButton");

    const auto picture = solid (juce::Colour (0xff0000ff));
    // One picture serves for all three states, each at full opacity.
    button.setImages (false, true, false, picture, 1.0f, {}, picture, 1.0f, {}, picture, 1.0f, {});
    button.setBounds (0, 0, 100, 30);
    button.setButtonText ({});   // a button starts with its name as its text

    const auto bare = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (countPixels (bare, juce::Colours::white), 0);
    EXPECT_GT (countPixels (bare, juce::Colour (0xff0000ff)), 2500);

    button.setButtonText ("SEND");
    const auto withText = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
    EXPECT_GT (countPixels (withText, juce::Colours::white), 10);
    // The text is centred: nothing of it reaches the left and right tenths.
    for (int y = 0; y < 30; ++y)
    {
        // Columns 3 and 96 lie in the outer tenth of the 100-wide button, so any text reaching the
        // edges would change them.
        EXPECT_EQ (withText.getPixelAt (3, y).getARGB(), 0xff0000ffu);
        EXPECT_EQ (withText.getPixelAt (96, y).getARGB(), 0xff0000ffu);
    }

    button.setTextColour (juce::Colour (0xffd3d3d3));
    const auto grey = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
    // Once the grey is set, no pure white pixel is left: the grey replaces white rather than being
    // drawn with it.
    EXPECT_EQ (countPixels (grey, juce::Colours::white), 0);
    EXPECT_GT (countPixels (grey, juce::Colour (0xffd3d3d3)), 10);
}
