/*
 * Builds the about box: two white labels along the bottom, a resource picture stretched over the
 * whole 600 by 400 box, and a mouse press that ends the surrounding dialog with 0. The labels sit
 * at fixed coordinates inside the box, so resized() has nothing to place.
 */
#include "app/about/AboutComponent.h"

#include "ui/CloseParentDialog.h"
#include "ui/desktop/ResourceImage.h"

namespace
{
constexpr const char* copyrightLine = "(C) 2026 VELK. All rights reserved.";

void setUpLabel (juce::Label& label, juce::Justification justification)
{
    label.setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    label.setJustificationType (justification);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
}
} // namespace

AboutComponent::AboutComponent()
{
    addAndMakeVisible (versionLabel);
    setUpLabel (versionLabel, juce::Justification::centredRight);
    versionLabel.setBounds (344, 368, 246, 24);

    addAndMakeVisible (copyrightLabel);
    setUpLabel (copyrightLabel, juce::Justification::centredLeft);
    copyrightLabel.setText (copyrightLine, juce::dontSendNotification);
    copyrightLabel.setBounds (16, 368, 280, 24);

    picture = ui::loadResourceImage ("AboutPicture_png");

    juce::String version;
    // With no application object, the label reads only "version: ".
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        version = application->getApplicationVersion();
    versionLabel.setText ("version: " + version, juce::dontSendNotification);
}

AboutComponent::~AboutComponent() = default;

void AboutComponent::mouseDown (const juce::MouseEvent&)
{
    closeParentDialog (this, 0);
}

void AboutComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    // A picture that failed to load leaves the box plain black, with the labels still drawn over
    // it.
    if (picture.isValid())
        g.drawImage (picture, juce::Rectangle<float> (0.0f, 0.0f, (float) boxWidth, (float) boxHeight),
                     juce::RectanglePlacement::stretchToFit);
}
