#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The tuning cell's font (from the font library) and the dark colours of its list of tunings.
class ProgramListItemComboBoxLookAndFeel : public juce::LookAndFeel_V3
{
public:
    ProgramListItemComboBoxLookAndFeel();

    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    juce::Font getPopupMenuFont() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramListItemComboBoxLookAndFeel)
};
