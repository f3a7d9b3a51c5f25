/*
 * A small dialog for bringing tuning files in. Scala import and keyboard map import are handed to
 * the application link, Clear resets the keyboard map, and each of these actions ends by showing
 * the loaded map file's name in the name label. OK closes the enclosing dialog with result 1.
 * showModally builds the content as a local and runs it through runTuningDialog, so the content
 * exists only for that call.
 */
#include "tuning_ui/TuningImportComponent.h"

#include "base/CQRVResource.h"
#include "files/scala/KeyboardMap.h"
#include "tuning_ui/TuningDialogWindow.h"
#include "ui/ApplicationLink.h"
#include "ui/CloseParentDialog.h"
#include "ui/CommandDialog.h"

TuningImportComponent::TuningImportComponent()
{
    // The member look and feel is set here and detached in the destructor.
    setLookAndFeel (&lookAndFeel);

    setUpLabel (mapLabel, "Map File", { 24, 24, 64, 24 });
    setUpButton (mapImportButton, CQRVResource::getLocalizedString ("CommonImport"), { 96, 24, 88, 24 });
    setUpLabel (mapNameLabel, {}, { 200, 24, 160, 24 });
    mapNameLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0x49666666));
    mapNameLabel.setColour (juce::Label::outlineColourId, juce::Colour (0xff222222));
    setUpButton (clearButton, CQRVResource::getLocalizedString ("CommonClear"), { 376, 24, 62, 24 });
    setUpLabel (scalaLabel, "Scala File", { 24, 65, 64, 24 });
    setUpButton (scalaImportButton, CQRVResource::getLocalizedString ("CommonImport"), { 96, 65, 88, 24 });
    setUpButton (okButton, "OK", { 368, 112, 94, 24 });

    // Each child gets a fixed name that does not depend on the localised captions.
    mapNameLabel.setName ("MapFileName");
    mapImportButton.setName ("ImportMap");
    clearButton.setName ("ClearMap");
    scalaImportButton.setName ("ImportScala");
    okButton.setName ("OK");

    setSize (dialogWidth, dialogHeight);

    // Opens showing the map loaded now.
    triggerAsyncUpdate();
}

TuningImportComponent::~TuningImportComponent()
{
    // Cancelling keeps a pending name update from running on a destroyed dialog.
    cancelPendingUpdate();
    // Detaching before the members are destroyed keeps the component from pointing at the member
    // look and feel after it goes.
    setLookAndFeel (nullptr);
}

void TuningImportComponent::setUpLabel (juce::Label& label, const juce::String& text, juce::Rectangle<int> bounds)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (15.0f, juce::Font::plain));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setBounds (bounds);
    addAndMakeVisible (label);
}

void TuningImportComponent::setUpButton (juce::TextButton& button, const juce::String& text, juce::Rectangle<int> bounds)
{
    button.setButtonText (text);
    ui::styleDialogButton (button);
    button.setBounds (bounds);
    button.addListener (this);
    addAndMakeVisible (button);
}

void TuningImportComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff333333));
}

void TuningImportComponent::handleAsyncUpdate()
{
    showMapName();
}

void TuningImportComponent::showMapName()
{
    mapNameLabel.setText (currentKeyboardMapFileName, juce::dontSendNotification);
}

void TuningImportComponent::buttonClicked (juce::Button* button)
{
    auto* link = ui::ApplicationLink::get();

    if (button == &scalaImportButton)
    {
        // Without an application link the import is skipped, but the name is still refreshed.
        if (link != nullptr)
            link->importScalaTuning();

        // A scale that does not fit the loaded map drops it: the name goes with it.
        showMapName();
    }
    else if (button == &mapImportButton)
    {
        if (link != nullptr)
            link->importTuningMap();

        showMapName();
    }
    else if (button == &clearButton)
    {
        // Clearing is done here directly rather than through the application link.
        resetKeyboardMap();
        showMapName();
    }
    else if (button == &okButton)
    {
        // Closes the enclosing dialog with result 1.
        closeParentDialog (this, 1);
    }
}

void TuningImportComponent::showModally()
{
    // A local, so it lives only while runTuningDialog runs.
    TuningImportComponent content;
    runTuningDialog (content, "ImportTuningDialogTitle");
}
