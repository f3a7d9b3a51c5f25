/*
 * Builds the preset information dialog at fixed positions and runs it modally through
 * askForInformation. The OK button copies the editors' texts and both sliders' values into
 * information and sets confirmed before closing; askForInformation reads those two after the modal
 * run returns. The run is bracketed by the shared ModalDialogState, so it never stacks a second
 * modal dialog on an open one.
 */
#include "ui/dialogs/PresetInformationEditComponent.h"

#include "base/CQRVResource.h"
#include "ui/CloseParentDialog.h"
#include "ui/ModalDialogState.h"

namespace
{
const juce::Colour fieldTextColour (0xff808080);
}

PresetInformationEditComponent::PresetInformationEditComponent()
{
    // Set on the parent, so the children take it as they are added; the destructor clears it
    // before lookAndFeel is destroyed.
    setLookAndFeel (&lookAndFeel);

    setUpEditor (nameEditor, "NameEditor", { 152, 64, 288, 24 });
    setUpEditor (authorEditor, "AuthorEditor", { 152, 104, 288, 24 });
    setUpEditor (dateEditor, "DateEditor", { 152, 144, 288, 24 });
    setUpEditor (copyrightEditor, "CopyrightEditor", { 152, 184, 288, 24 });
    // Versions run from 1 to 1000 in whole steps, starting at 1.
    setUpSlider (versionSlider, "VersionSlider", 1000.0, { 152, 224, 150, 24 });

    setUpLabel (nameLabel, { 24, 64, 120, 24 });
    setUpLabel (authorLabel, { 24, 104, 120, 24 });
    setUpLabel (dateLabel, { 24, 144, 120, 24 });
    setUpLabel (copyrightLabel, { 24, 184, 120, 24 });
    setUpLabel (versionLabel, { 24, 224, 120, 24 });

    // OK sits to the left of Cancel.
    setUpButton (cancelButton, { 360, 320, 78, 24 });
    setUpButton (okButton, { 272, 320, 78, 24 });

    setUpEditor (dataIdEditor, "DataIdEditor", { 152, 24, 288, 24 });
    setUpLabel (dataIdLabel, { 24, 24, 120, 24 });

    setUpLabel (programCountLabel, { 24, 264, 96, 24 });
    // The top of the program count range is the program count of a default-built
    // PresetInformation.
    setUpSlider (programCountSlider, "ProgramCountSlider", (double) x40893_data::PresetInformation().NumOfProg,
                 { 152, 264, 150, 24 });

    setSize (480, 380);
}

PresetInformationEditComponent::~PresetInformationEditComponent()
{
    setLookAndFeel (nullptr);
}

void PresetInformationEditComponent::setUpEditor (juce::TextEditor& editor, const juce::String& name,
                                                  juce::Rectangle<int> bounds)
{
    editor.setName (name);
    editor.setMultiLine (false);
    editor.setReturnKeyStartsNewLine (false);
    editor.setReadOnly (false);
    editor.setScrollbarsShown (true);
    editor.setCaretVisible (true);
    editor.setPopupMenuEnabled (true);
    // Escape goes on to the dialog window, which closes as it does from anywhere else.
    editor.setEscapeAndReturnKeysConsumed (false);
    editor.setColour (juce::TextEditor::textColourId, fieldTextColour);
    editor.setBounds (bounds);
    addAndMakeVisible (editor);
}

void PresetInformationEditComponent::setUpSlider (juce::Slider& slider, const juce::String& name, double maximum,
                                                  juce::Rectangle<int> bounds)
{
    slider.setName (name);
    slider.setSliderStyle (juce::Slider::IncDecButtons);
    slider.setTextBoxStyle (juce::Slider::TextBoxLeft, true, 80, 20);
    slider.setColour (juce::Slider::textBoxTextColourId, fieldTextColour);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff111111));
    // Every slider starts at 1 without a notification; its value is read only when OK is pressed.
    slider.setRange (1.0, maximum, 1.0);
    slider.setValue (1.0, juce::dontSendNotification);
    slider.addListener (this);
    slider.setBounds (bounds);
    addAndMakeVisible (slider);
}

void PresetInformationEditComponent::setUpLabel (juce::Label& label, juce::Rectangle<int> bounds)
{
    label.setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false, false, false);
    label.setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    label.setBounds (bounds);
    addAndMakeVisible (label);
}

void PresetInformationEditComponent::setUpButton (juce::TextButton& button, juce::Rectangle<int> bounds)
{
    // Both buttons report to buttonClicked, which compares addresses.
    button.addListener (this);
    button.setBounds (bounds);
    addAndMakeVisible (button);
}

void PresetInformationEditComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff333333));
}

void PresetInformationEditComponent::buttonClicked (juce::Button* button)
{
    if (button == &cancelButton)
    {
        // Cancel leaves information and confirmed untouched.
        closeParentDialog (this, cancelResult);
        return;
    }

    if (button != &okButton)
        return;

    information.DataID = dataIdEditor.getText();
    information.Name = nameEditor.getText();
    information.Author = authorEditor.getText();
    information.Date = dateEditor.getText();
    information.Copyright = copyrightEditor.getText();
    // Slider values are whole numbers because of the step of 1, so the cast drops nothing.
    information.Version = (juce::int32) versionSlider.getValue();
    information.NumOfProg = (juce::int32) programCountSlider.getValue();
    // Set before closing, because okResult equals the result of a window closed by its close
    // button and cannot tell the two apart.
    confirmed = true;

    closeParentDialog (this, okResult);
}

std::optional<x40893_data::PresetInformation> PresetInformationEditComponent::askForInformation()
{
    auto* state = Singleton<ui::ModalDialogState>::getInstance();

    bool wasOpen = false;
    // wasOpen comes back true when another modal dialog already holds the bracket; then no dialog
    // is shown and nothing is returned.
    state->enterModal (wasOpen);

    std::optional<x40893_data::PresetInformation> result;
    if (! wasOpen)
    {
        PresetInformationEditComponent content;
        // The content lives on this stack frame, and showModalDialog returns only after the window
        // closes. Escape is left to the dialog's keys rather than the close button.
        juce::DialogWindow::showModalDialog (CQRVResource::getLocalizedString ("PresetInformationEditTitle"), &content,
                                             nullptr, juce::Colour (0xffffffff), false, false, false);

        // OK's result is the framework's own result for a closed window, so the button decides.
        if (content.wasConfirmed())
            result = content.getInformation();
    }

    // Left with the same flag on every path, so the bracket stays balanced whether or not the
    // dialog ran.
    state->leaveModal (wasOpen);
    return result;
}
