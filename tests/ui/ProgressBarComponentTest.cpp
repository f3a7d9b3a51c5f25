#include <gtest/gtest.h>
#include "ui/DefaultLookAndFeel.h"
#include "ui/ProgressBarComponent.h"

namespace
{
class ProgressBarComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bar.setRange (0.0, 100.0, 1.0);
        bar.setTextBoxIsEditable (false);
        bar.setSliderStyle (juce::Slider::LinearBar);
        bar.setTextValueSuffix ("%");
        bar.setLookAndFeel (&lookAndFeel);
        bar.setBounds (0, 0, 400, 24);
    }

    void TearDown() override
    {
        bar.setLookAndFeel (nullptr);
        juce::DeletedAtShutdown::deleteAll();
    }

    // Sends a press at x, a drag to x2, a release and a wheel turn through the given component.
    static void pressDragAndWheel (juce::Component& target, float x, float x2)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        auto event = [&] (float px, juce::ModifierKeys mods)
        {
            return juce::MouseEvent (source, { px, 12.0f }, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &target, &target, now, { x, 12.0f }, now, 1, false);
        };

        const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        target.mouseDown (event (x, down));
        target.mouseDrag (event (x2, down));
        target.mouseUp (event (x2, {}));
        target.mouseDoubleClick (event (x2, {}));

        juce::MouseWheelDetails wheel { 0.0f, 1.0f, false, false, false };
        target.mouseWheelMove (event (x2, {}), wheel);
    }

    x40893_ui::DefaultLookAndFeel lookAndFeel;
    ui::ProgressBarComponent bar { "ProgressBar" };
};
}

TEST_F (ProgressBarComponentTest, MouseCannotMoveTheValue)
{
    // The same gestures do move an ordinary slider, so the test can see a change.
    juce::Slider plain;
    plain.setRange (0.0, 100.0, 1.0);
    plain.setSliderStyle (juce::Slider::LinearBar);
    plain.setBounds (0, 0, 400, 24);
    plain.setValue (30.0, juce::dontSendNotification);
    pressDragAndWheel (plain, 120.0f, 360.0f);
    ASSERT_NE (plain.getValue(), 30.0);

    bar.setValue (30.0, juce::dontSendNotification);
    pressDragAndWheel (bar, 120.0f, 360.0f);
    EXPECT_EQ (bar.getValue(), 30.0);
    EXPECT_EQ (bar.getName(), "ProgressBar");
}

TEST_F (ProgressBarComponentTest, HalfwayShowsFiftyPercentAndFillsTheLeftHalf)
{
    bar.setValue (50.0, juce::dontSendNotification);
    EXPECT_EQ (bar.getTextFromValue (bar.getValue()), "50%");

    const auto image = bar.createComponentSnapshot (bar.getLocalBounds(), true, 1.0f);
    // Sample clear of the centred text: the filled part is drawn in the thumb colour with a
    // slight shading, the rest is the slider background.
    for (int y = 3; y < 21; y += 6)
    {
        const auto filled = image.getPixelAt (40, y);
        EXPECT_NEAR (filled.getRed(), 0x66, 0x14) << y;
        EXPECT_EQ (filled.getRed(), filled.getBlue());
        EXPECT_EQ (image.getPixelAt (360, y).getARGB(), 0xff333333u) << y;
    }
    EXPECT_EQ (image.getPixelAt (195, 3).getARGB(), image.getPixelAt (40, 3).getARGB());
    EXPECT_EQ (image.getPixelAt (205, 3).getARGB(), 0xff333333u);
}
