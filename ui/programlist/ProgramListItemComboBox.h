#pragma once

#include "ui/programlist/ProgramListItemComboBoxLookAndFeel.h"
#include "ui/programlist/ProgramListItemMouseListener.h"

// The tuning cell's drop-down list. A single press, drag or release is handed to the
// listeners like the name label's; only a double click opens the list of tunings.
class ProgramListItemComboBox : public juce::ComboBox,
                                public ProgramListItemMouseListenerHolder
{
public:
    ProgramListItemComboBox();
    ~ProgramListItemComboBox() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void focusGained (FocusChangeType) override {}
    void focusLost (FocusChangeType) override {}

    void showPopup() override;

    // The row the box showed when its list last opened (-1 before the first): a choice made
    // in the list counts only for the program it was opened on.
    int getPopupRow() const noexcept { return popupRow; }

    int row = -1;
    bool selected = false;

private:
    ProgramListItemComboBoxLookAndFeel lookAndFeel;
    int popupRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramListItemComboBox)
};
