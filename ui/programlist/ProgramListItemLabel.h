#pragma once

#include "ui/programlist/ProgramListItemMouseListener.h"

// The name cell's label. A press, drag or release is handed to the listeners (the list selects
// rows and starts row drags from them); a double click opens the name editor.
class ProgramListItemLabel : public juce::Label,
                             public ProgramListItemMouseListenerHolder
{
public:
    ProgramListItemLabel();
    ~ProgramListItemLabel() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    // The row the label showed when its editor last opened (-1 before the first): an edit
    // counts only for the program it was opened on.
    int getEditedRow() const noexcept { return editedRow; }

    int row = -1;
    bool selected = false;

protected:
    void editorShown (juce::TextEditor* editor) override;
    void editorAboutToBeHidden (juce::TextEditor* editor) override;

private:
    int editedRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramListItemLabel)
};
