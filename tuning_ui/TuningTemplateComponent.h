#pragma once

#include "ui/DefaultLookAndFeel.h"
#include "ui/desktop/DialogKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The template dialog: choosing one of the 23 stored template tunings puts it into the user
// octave or user scale being edited at once, each choice one undo step; OK closes the dialog, as
// Return and Escape do.
class TuningTemplateComponent : public juce::Component,
                                public juce::ComboBox::Listener,
                                public juce::Button::Listener
{
public:
    static constexpr int dialogWidth = 250;
    static constexpr int dialogHeight = 100;

    TuningTemplateComponent();
    ~TuningTemplateComponent() override;

    void paint (juce::Graphics&) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

    // Puts the selected template into the edited tuning (an id of 0, nothing selected, takes
    // template 0) and tells the data-change observers.
    void applyTuningTemplate();

    juce::ComboBox& getComboBox() noexcept   { return comboBox; }
    juce::TextButton& getOkButton() noexcept { return okButton; }

    // The template names by list id - 1.
    static const juce::StringArray& getTemplateNames();

    // Runs the dialog (title "TuningTemplateDialogTitle") inside the modal bracket; nothing while
    // another modal dialog is open.
    static void showModally();

private:
    x40893_ui::DefaultLookAndFeel lookAndFeel;
    juce::ComboBox comboBox;
    juce::TextButton okButton { "OK" };
    ui::DialogKeys keys { *this, &okButton, nullptr };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TuningTemplateComponent)
};
