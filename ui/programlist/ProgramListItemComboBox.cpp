/*
 * Hands single presses, drags and releases to the cell's listeners instead of to the combo box, so
 * only a double click opens the tuning list. The row that list was opened on is recorded.
 */
#include "ui/programlist/ProgramListItemComboBox.h"

ProgramListItemComboBox::ProgramListItemComboBox()
{
    setLookAndFeel (&lookAndFeel);
}

ProgramListItemComboBox::~ProgramListItemComboBox()
{
    setLookAndFeel (nullptr);
}

void ProgramListItemComboBox::mouseDown (const juce::MouseEvent& event) { notifyItemMouseDown (this, event); }
void ProgramListItemComboBox::mouseDrag (const juce::MouseEvent& event) { notifyItemMouseDrag (this, event); }
void ProgramListItemComboBox::mouseUp (const juce::MouseEvent& event)   { notifyItemMouseUp (this, event); }

void ProgramListItemComboBox::mouseDoubleClick (const juce::MouseEvent& event)
{
    juce::ComboBox::mouseDown (event);
    juce::ComboBox::mouseUp (event); // the list is open now; the arrow need not stay pressed
}

void ProgramListItemComboBox::showPopup()
{
    // Taken before the base opens the list, so getPopupRow names the row shown at that moment.
    popupRow = row;
    juce::ComboBox::showPopup();
}
