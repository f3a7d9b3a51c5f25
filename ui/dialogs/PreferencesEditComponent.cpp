/*
 * Builds the preferences dialog's content at fixed positions, fills it from the stored preferences
 * and from the MIDI port lists read once at construction, and writes the choices back on OK. The
 * slider works in positions into listHeightTable, not in pixels: sliderPositionOfHeight maps a
 * stored height to a position, and storeAndClose maps the position back. The port combos carry
 * item id i + 1 for entry i of inPortNames or outPortNames, which keeps the shown list and the
 * stored names in step. Cancel stores the row height read at construction again and announces a
 * preference change before closing with 0; OK stores every control and closes with 1.
 */
#include "ui/dialogs/PreferencesEditComponent.h"

#include "base/CQRVResource.h"
#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "base/PreferencesDataChangeBroadcaster.h"
#include "midi/port/CQRVMidi.h"
#include "ui/CloseParentDialog.h"
#include "ui/CommandDialog.h"
#include "ui/widgets/ListRowHeight.h"

namespace
{
const juce::Colour background (0xff333333);

// The message key's text; the fixed text (through the framework's translations) only when the
// text table has none, so that a label is never left blank.
juce::String textOf (const char* fixedText, const char* key)
{
    const auto text = CQRVResource::getLocalizedString (key);
    return text.isNotEmpty() ? text : TRANS (fixedText);
}

void setUpGroup (juce::GroupComponent& group, const char* fixedText, const char* key)
{
    group.setText (textOf (fixedText, key));
    group.setColour (juce::GroupComponent::outlineColourId, juce::Colour (0xff666666));
    group.setColour (juce::GroupComponent::textColourId, juce::Colour (0xff999999));
}

void setUpLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false, false, false);
    label.setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
}

void setUpCombo (juce::ComboBox& combo)
{
    combo.setEditableText (false);
    combo.setJustificationType (juce::Justification::centredLeft);
    combo.setTextWhenNothingSelected ({});
    combo.setTextWhenNoChoicesAvailable ("(no choices)");
}

void setUpButton (juce::TextButton& button, const char* fixedText, const char* key)
{
    button.setButtonText (textOf (fixedText, key));
    ui::styleDialogButton (button);
}
} // namespace

int PreferencesEditComponent::sliderPositionOfHeight (int height)
{
    // A linear search for the first offered height that is at least as high: 27 gives position 2
    // (30), 10 gives 0, and 50 falls through to the last position, 4.
    for (size_t i = 0; i < listHeightTable.size(); ++i)
        if (listHeightTable[i] >= height)
            return (int) i;

    return (int) listHeightTable.size() - 1;
}

PreferencesEditComponent::PreferencesEditComponent()
{
    // Children in the order the dialog stacks them.
    const auto add = [this] (juce::Component& child, juce::Rectangle<int> bounds)
    {
        addAndMakeVisible (child);
        child.setBounds (bounds);
    };
    // Every toggle reports to buttonClicked, which tells them apart by address.
    const auto addToggle = [this, &add] (juce::ToggleButton& toggle, const char* fixedText, const char* key,
                                         juce::Rectangle<int> bounds)
    {
        toggle.setButtonText (textOf (fixedText, key));
        toggle.addListener (this);
        add (toggle, bounds);
    };

    setUpGroup (otherGroup, "Misc.", "PreferencesDialogGroupOther");
    add (otherGroup, { 8, 144, 520, 120 });
    setUpGroup (portGroup, "MIDI port", "PreferencesDialogGroupMidiPort");
    add (portGroup, { 8, 8, 520, 136 });

    for (auto* combo : { &inputCombo, &outputCombo })
    {
        setUpCombo (*combo);
        // comboBoxChanged is empty; the choice is read only when OK is pressed.
        combo->addListener (this);
    }
    add (inputCombo, { 120, 64, 376, 24 });
    add (outputCombo, { 120, 96, 376, 24 });

    addToggle (manualToggle, "Set MIDI ports manually", "PreferencesDialogMidiPortManualSetting", { 32, 32, 456, 24 });
    addToggle (autoReceiveToggle, "Receive library data automatically", "PreferencesDialogAutoReceive", { 32, 168, 464, 24 });
    addToggle (warnToggle, "Warn before writing data", "PreferencesDialogWarningBeforeWriting", { 32, 192, 472, 24 });

    setUpLabel (inputLabel, textOf ("MIDI IN", "PreferencesDialogMidiInPort"));
    add (inputLabel, { 32, 64, 80, 24 });
    setUpLabel (outputLabel, textOf ("MIDI OUT", "PreferencesDialogMidiOutPort"));
    add (outputLabel, { 32, 96, 80, 24 });

    setUpButton (cancelButton, "cancel", "CommonCancel");
    setUpButton (okButton, "ok", "CommonOK");
    for (auto* button : { &cancelButton, &okButton })
        button->addListener (this);
    add (cancelButton, { 328, 278, 94, 24 });
    add (okButton, { 432, 278, 94, 24 });

    setUpLabel (fontSizeLabel, textOf ("Program list font size", "PreferencesDialogFontSize"));
    add (fontSizeLabel, { 48, 224, 160, 24 });

    sizeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    sizeSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // Positions run from 0 to size - 1 in whole steps, one for each entry of listHeightTable.
    sizeSlider.setRange (0.0, (double) listHeightTable.size() - 1.0, 1.0);
    sizeSlider.setColour (juce::Slider::thumbColourId, juce::Colour (0xff666666));
    sizeSlider.setColour (juce::Slider::trackColourId, juce::Colour (0xff111111));
    sizeSlider.addListener (this);
    // Reached with Tab like the other controls; the arrow keys move it.
    sizeSlider.setWantsKeyboardFocus (true);
    add (sizeSlider, { 216, 224, 184, 24 });

    // A placeholder until the stored height's position is set below.
    setUpLabel (sizeValueLabel, "3");
    add (sizeValueLabel, { 416, 224, 32, 24 });

    // The values as stored.
    using namespace x40893_preferences;
    auto* preferences = PreferencesData::getInstance();

    originalListHeight = ui::getListRowHeight();
    // The stored key has the opposite sense of the toggle: auto scan true means the manual toggle
    // is off. Missing keys default to true.
    manualToggle.setToggleState (! preferences->getBool (keys::midiPortAutoScan, true), juce::dontSendNotification);
    autoReceiveToggle.setToggleState (preferences->getBool (keys::autoReceive, true), juce::dontSendNotification);
    warnToggle.setToggleState (preferences->getBool (keys::warnBeforeWriting, true), juce::dontSendNotification);

    const int position = sliderPositionOfHeight (originalListHeight);
    // The label is also set directly, because the asynchronous notification reaches
    // sliderValueChanged only later.
    sizeSlider.setValue (position, juce::sendNotificationAsync);
    sizeValueLabel.setText (juce::String (position + 1), juce::dontSendNotification);

    // The port lists can be chosen only while ports are set manually; buttonClicked keeps this in
    // step when the toggle changes.
    inputCombo.setEnabled (manualToggle.getToggleState());
    outputCombo.setEnabled (manualToggle.getToggleState());

    fillPortList (inputCombo, inPortNames, true, preferences->getString (keys::midiInPort, {}));
    fillPortList (outputCombo, outPortNames, false, preferences->getString (keys::midiOutPort, {}));

    // Set after all children are added, so each control takes the dialog's own look and feel; the
    // destructor clears it again.
    for (auto* child : getChildren())
        child->setLookAndFeel (&lookAndFeel);

    setSize (dialogWidth, dialogHeight);
}

PreferencesEditComponent::~PreferencesEditComponent()
{
    // Detaches every child from lookAndFeel before the members are destroyed.
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
}

void PreferencesEditComponent::fillPortList (juce::ComboBox& combo, juce::StringArray& names, bool inputs,
                                             const juce::String& storedName)
{
    // names is refilled from empty, so entry n matches item id n + 1 as added below.
    names.clear();
    int storedIndex = -1;

    const int count = inputs ? CQRVMidi::getNumInputs() : CQRVMidi::getNumOutputs();
    for (int n = 0; n < count; ++n)
    {
        const auto name = inputs ? CQRVMidi::getInputName (n) : CQRVMidi::getOutputName (n);
        names.add (name);
        // Ids start at 1 because the combo uses id 0 for no selection.
        combo.addItem (name, n + 1);

        // With duplicate names, the first port of that name is chosen.
        if (storedIndex < 0 && name == storedName)
            storedIndex = n;
    }

    // Otherwise id 0 leaves nothing chosen, so storeAndClose keeps the stored name. Either way,
    // the selection is announced asynchronously.
    if (storedIndex >= 0)
        combo.setSelectedId (storedIndex + 1, juce::sendNotificationAsync);
    else
        combo.setSelectedId (0, juce::sendNotificationAsync);
}

void PreferencesEditComponent::paint (juce::Graphics& g)
{
    g.fillAll (background);
}

void PreferencesEditComponent::sliderValueChanged (juce::Slider* slider)
{
    // The label shows positions counted from 1: a slider value of 2 shows 3.
    if (slider == &sizeSlider)
        sizeValueLabel.setText (juce::String ((int) sizeSlider.getValue() + 1), juce::dontSendNotification);
}

void PreferencesEditComponent::buttonClicked (juce::Button* button)
{
    // Only re-enables or disables the lists; nothing is stored until OK.
    if (button == &manualToggle)
    {
        inputCombo.setEnabled (manualToggle.getToggleState());
        outputCombo.setEnabled (manualToggle.getToggleState());
    }
    else if (button == &cancelButton)
    {
        using namespace x40893_preferences;
        // The height read at construction is written back and listeners are told asynchronously;
        // the dialog then closes with 0.
        PreferencesData::getInstance()->setInt (keys::programListHeight, originalListHeight);
        application::PreferencesDataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
        closeParentDialog (this, 0);
    }
    else if (button == &okButton)
    {
        storeAndClose();
    }
}

void PreferencesEditComponent::storeAndClose()
{
    using namespace x40893_preferences;
    auto* preferences = PreferencesData::getInstance();

    preferences->setBool (keys::warnBeforeWriting, warnToggle.getToggleState());
    preferences->setBool (keys::autoReceive, autoReceiveToggle.getToggleState());
    // Stored inverted, matching how the constructor reads it.
    preferences->setBool (keys::midiPortAutoScan, ! manualToggle.getToggleState());

    // A list with nothing chosen (no ports present, or the stored one absent now) keeps the
    // stored name: the instrument is found again by it when its port comes back.
    const int in = inputCombo.getSelectedItemIndex();
    // getSelectedItemIndex is -1 when nothing is chosen, which this range test rejects.
    if (juce::isPositiveAndBelow (in, inPortNames.size()))
        preferences->setString (keys::midiInPort, inPortNames[in]);

    const int out = outputCombo.getSelectedItemIndex();
    if (juce::isPositiveAndBelow (out, outPortNames.size()))
        preferences->setString (keys::midiOutPort, outPortNames[out]);

    // Clamped to a valid table index; for example, position 2 stores a height of 30.
    const int position = juce::jlimit (0, (int) listHeightTable.size() - 1, (int) sizeSlider.getValue());
    preferences->setInt (keys::programListHeight, listHeightTable[(size_t) position]);

    // 1 tells the caller that OK stored the preferences.
    closeParentDialog (this, 1);
}
