/*
 * Dialog content whose combo box lists the template names under ids 1 upward. Every selection
 * writes the chosen template into the edited tuning and notifies listeners at once; OK only closes
 * the dialog. When currentTuningSlot is 5 or below, the template's twelve keys fill the octave
 * edit buffer and go through one undoable SetTuneOctEditAction. Otherwise the whole scale template
 * is pasted through CurrentTuneScaleData. Either path ends by transmitting the data and waking the
 * data-change broadcaster.
 */
#include "tuning_ui/TuningTemplateComponent.h"

#include "data/actions/ApplicationUndoManager.h"
#include "data/tuning/CurrentTuneOctData.h"
#include "data/tuning/CurrentTuneScaleData.h"
#include "data/DataChangeBroadcaster.h"
#include "data/actions/SetTuneOctEditAction.h"
#include "data/tuning/TuningGlobals.h"
#include "data/tuning/TuningTemplates.h"
#include "tuning_ui/TuningDialogWindow.h"
#include "ui/CloseParentDialog.h"

#include <cstdio>

using x40893_data::CurrentTuneOctData;
using x40893_data::CurrentTuneScaleData;

const juce::StringArray& TuningTemplateComponent::getTemplateNames()
{
    static const juce::StringArray names { "Equal Temp", "Pure Major", "Pure Minor", "Pythagorean", "Werckmeister",
                                           "kirnberger", "Slendro", "Pelog", "Ionian", "Dorian", "Aelian",
                                           "Major Penta", "Minor Penta", "Reverse", "JNX001", "JNX002", "JNX003",
                                           "JNX004", "JNX005", "JNX006", "ZR001", "ZR002", "ZR003" };
    return names;
}

TuningTemplateComponent::TuningTemplateComponent()
{
    setLookAndFeel (&lookAndFeel);

    comboBox.setName ("TemplateList");
    // Ids start at 1 because a combo box id of 0 means nothing is selected, so template i has id i
    // + 1.
    comboBox.addItemList (getTemplateNames(), 1);
    comboBox.setJustificationType (juce::Justification::centredLeft);
    comboBox.setEditableText (false);
    comboBox.setBounds (32, 24, 184, 24);
    comboBox.addListener (this);
    addAndMakeVisible (comboBox);

    okButton.setBounds (136, 64, 78, 24);
    okButton.addListener (this);
    addAndMakeVisible (okButton);

    setSize (dialogWidth, dialogHeight);
}

TuningTemplateComponent::~TuningTemplateComponent()
{
    setLookAndFeel (nullptr);
}

void TuningTemplateComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff333333));
}

void TuningTemplateComponent::comboBoxChanged (juce::ComboBox*)
{
    applyTuningTemplate();
}

void TuningTemplateComponent::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        closeParentDialog (this, 1);
}

void TuningTemplateComponent::applyTuningTemplate()
{
    const int id = comboBox.getSelectedId();

    if (currentTuningSlot <= 5)
    {
        // An id past the template count is reported on stdout and nothing changes; id 0 passes
        // this check and falls back to template 0 below.
        if (id > x40893_data::numTuneScaleTemplates)
        {
            std::printf ("Preset Numbre is invalid:%03d\n", id - 1);
            std::fflush (stdout);
            return;
        }

        // Keys C to B take the template's notes 60 to 71, as notes above middle C folded into
        // the octave's range by whole octaves, with their fractions.
        const auto* notes = x40893_data::tuneScaleTemplates[juce::jmax (0, id - 1)];
        Singleton<CurrentTuneOctData>::getInstance();
        for (int k = 0; k < 12; ++k)
        {
            // Each template row holds three bytes per note, so key k reads note 60 + k.
            const auto* entry = notes + (60 + k) * 3;
            // Example: a stored note of 40 gives -20, which is raised one octave to -8; a stored
            // note of 90 gives 30, which is lowered to 18.
            int note = (int) entry[0] - 60;
            while (note < -12)
                note += 12;
            while (note > 23)
                note -= 12;

            // The note is kept as seven bits, so a negative offset wraps: -8 becomes 120.
            x40893_data::tuneOctEditBuffer[k * 3] = (juce::uint8) (note & 0x7F);
            x40893_data::tuneOctEditBuffer[k * 3 + 1] = entry[1];
            x40893_data::tuneOctEditBuffer[k * 3 + 2] = entry[2];
        }

        auto* undoManager = Singleton<application::ApplicationUndoManager>::getInstance();
        // A fresh transaction makes each selection its own undo step.
        undoManager->beginNewTransaction ("PasteTuneOct");
        undoManager->perform (new x40893_action::SetTuneOctEditAction (CurrentTuneOctData::getEditorOctaveSlot()));
        Singleton<CurrentTuneOctData>::getInstance()->transmitAndNotify();
    }
    else
    {
        const int templateNumber = id - 1;
        // Both ends are checked here, so on this path id 0 is refused rather than mapped to
        // template 0.
        if (templateNumber < 0 || templateNumber >= x40893_data::numTuneScaleTemplates)
        {
            std::printf ("Preset Numbre is invalid:%03d\n", templateNumber);
            std::fflush (stdout);
            return;
        }

        CurrentTuneScaleData::pasteTuneScaleTemplate ((unsigned int) templateNumber);
        Singleton<CurrentTuneScaleData>::getInstance()->transmitAndNotify();
    }

    Singleton<data::DataChangeBroadcaster>::getInstance()->triggerAsyncUpdate();
}

void TuningTemplateComponent::showModally()
{
    // The content lives on this stack frame, so it must outlast runTuningDialog's modal run.
    TuningTemplateComponent content;
    runTuningDialog (content, "TuningTemplateDialogTitle");
}
