#pragma once

#include "data/ProgramTuning.h"
#include "ui/DefaultLookAndFeel.h"
#include "ui/desktop/DialogKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The program-tuning dialog: chooses the tuning of a program among the 23 templates, the six
// user scales and the six user octaves. OK keeps the chosen entry (0 to 34) and closes with 1,
// Cancel closes with 0; the dialog changes nothing itself. Return is OK, Escape Cancel.
class ProgramTuningEditComponent : public juce::Component,
                                   public juce::ComboBox::Listener,
                                   public juce::Button::Listener
{
public:
    static constexpr int dialogWidth = 206;
    static constexpr int dialogHeight = 100;
    static constexpr int numEntries = 35;

    ProgramTuningEditComponent();
    ~ProgramTuningEditComponent() override;

    void paint (juce::Graphics&) override;
    void comboBoxChanged (juce::ComboBox*) override {}
    void buttonClicked (juce::Button*) override;

    // Selects the entry of a program's tuning byte (byte 122 of its data).
    void selectTuningByte (int tuningByte);

    const x40893_data::ProgramTuning& getProgramTuning() const noexcept { return programTuning; }

    juce::ComboBox& getComboBox() noexcept       { return comboBox; }
    juce::TextButton& getOkButton() noexcept     { return okButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }

    // Entry 0 to 22 are the template tunings (bytes 0 to 22), 23 to 28 the user scales (bytes
    // 128 to 133), 29 to 34 the user octaves (bytes 134 to 139). A byte outside those ranges is
    // entry 0.
    static int entryForTuningByte (int tuningByte) noexcept;
    static int tuningByteForEntry (int entry) noexcept;

    // Runs the dialog (title "ProgramTuningDialogTitle") inside the modal bracket, opening on the
    // given tuning byte. Returns the tuning byte chosen with OK, or -1 (cancelled, closed, or
    // another modal dialog open).
    static int showModally (int tuningByte);

private:
    x40893_ui::DefaultLookAndFeel lookAndFeel;
    x40893_data::ProgramTuning programTuning;
    juce::ComboBox comboBox;
    juce::TextButton okButton { "OK" }, cancelButton { "Cancel" };
    ui::DialogKeys keys { *this, &okButton, &cancelButton };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramTuningEditComponent)
};
