/*
 * Relays the label's press, drag and release to its listeners and leaves double clicks to
 * juce::Label, which opens the editor. It colours that editor and records which row it was opened
 * on.
 */
#include "ui/programlist/ProgramListItemLabel.h"

ProgramListItemLabel::ProgramListItemLabel() = default;
ProgramListItemLabel::~ProgramListItemLabel() = default;

void ProgramListItemLabel::mouseDown (const juce::MouseEvent& event) { notifyItemMouseDown (this, event); }
void ProgramListItemLabel::mouseDrag (const juce::MouseEvent& event) { notifyItemMouseDrag (this, event); }
void ProgramListItemLabel::mouseUp (const juce::MouseEvent& event)   { notifyItemMouseUp (this, event); }

void ProgramListItemLabel::editorShown (juce::TextEditor* editor)
{
    juce::Label::editorShown (editor);
    // Set after the base call. labelTextChanged compares it with row to reject an edit whose cell
    // was rebound to another row meanwhile.
    editedRow = row;

    editor->setColour (juce::TextEditor::textColourId, juce::Colours::white);
    editor->setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff555555));
    editor->setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    editor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor->setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    // The colours reach text already in the editor only through this.
    editor->applyColourToAllText (juce::Colours::white, true);
}

void ProgramListItemLabel::editorAboutToBeHidden (juce::TextEditor* editor)
{
    juce::Label::editorAboutToBeHidden (editor);
    // Once editing ends, the text returns to the selected or unselected shade that
    // refreshComponentForCell would give the row.
    setColour (juce::Label::textColourId, selected ? juce::Colours::white : juce::Colour (0xffd3d3d3));
}
