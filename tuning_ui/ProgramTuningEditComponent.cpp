/*
 * Fills a combo box with the template names followed by six user scales and six user octaves,
 * giving each item an ID one above its entry number. selectTuningByte maps a program's byte to an
 * entry and selects it. OK stores the selected entry in programTuning before closing. showModally
 * reads that entry back after the dialog returns and maps it to a byte.
 */
#include "tuning_ui/ProgramTuningEditComponent.h"

#include "tuning_ui/TuningDialogWindow.h"
#include "tuning_ui/TuningTemplateComponent.h"
#include "ui/CloseParentDialog.h"

ProgramTuningEditComponent::ProgramTuningEditComponent()
{
    setLookAndFeel (&lookAndFeel);

    auto entries = TuningTemplateComponent::getTemplateNames();
    for (int i = 1; i <= 6; ++i)
        entries.add ("UserScale" + juce::String (i));
    for (int i = 1; i <= 6; ++i)
        entries.add ("UserOctave" + juce::String (i));

    comboBox.setName ("TuningList");
    // IDs start at 1 because ID 0 means no selection, so entry n has ID n + 1.
    comboBox.addItemList (entries, 1);
    comboBox.setJustificationType (juce::Justification::centredLeft);
    comboBox.setEditableText (false);
    comboBox.setBounds (32, 24, 150, 24);
    comboBox.addListener (this);
    addAndMakeVisible (comboBox);

    okButton.setBounds (16, 64, 78, 24);
    cancelButton.setBounds (112, 64, 78, 24);
    // Dark buttons: the dialog is white.
    for (auto* button : { &okButton, &cancelButton })
    {
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff555555));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff777777));
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        button->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    setSize (dialogWidth, dialogHeight);
}

ProgramTuningEditComponent::~ProgramTuningEditComponent()
{
    // Clears the look and feel before the member that holds it is destroyed, because the Component
    // base outlives the members.
    setLookAndFeel (nullptr);
}

void ProgramTuningEditComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
}

int ProgramTuningEditComponent::entryForTuningByte (int tuningByte) noexcept
{
    if (tuningByte >= 0 && tuningByte <= 22)
        return tuningByte;

    // This covers the user scales and octaves: byte 130 becomes entry 25, and byte 139 becomes
    // entry 34.
    if (tuningByte >= 128 && tuningByte <= 139)
        return tuningByte - 105;

    return 0;
}

int ProgramTuningEditComponent::tuningByteForEntry (int entry) noexcept
{
    entry = juce::jlimit (0, numEntries - 1, entry);
    // Entry 29 gives byte 134; an entry of 50 is first clamped to 34, giving byte 139.
    return entry < 23 ? entry : entry + 105;
}

void ProgramTuningEditComponent::selectTuningByte (int tuningByte)
{
    comboBox.setSelectedId (entryForTuningByte (tuningByte) + 1, juce::sendNotificationAsync);
}

void ProgramTuningEditComponent::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        // With nothing selected the ID is 0, so entry 0 is stored.
        programTuning.setValue (juce::jmax (0, comboBox.getSelectedId() - 1));
        closeParentDialog (this, 1);
    }
    else if (button == &cancelButton)
    {
        closeParentDialog (this, 0);
    }
}

int ProgramTuningEditComponent::showModally (int tuningByte)
{
    // The content lives on this stack frame, so its programTuning can still be read after the
    // dialog returns.
    ProgramTuningEditComponent content;
    content.selectTuningByte (tuningByte);

    if (runTuningDialog (content, "ProgramTuningDialogTitle") != 1)
        return -1;

    return tuningByteForEntry (content.getProgramTuning().getValue());
}
