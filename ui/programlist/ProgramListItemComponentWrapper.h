#pragma once

#include "ui/programlist/HeldCellPieces.h"
#include "ui/programlist/ProgramListItemComboBox.h"
#include "ui/programlist/ProgramListItemLabel.h"

#include <memory>

// The cell component of the name and tuning columns: it shows either the name label (mode 0)
// or the tuning box (mode 1) and hands their mouse events on with itself as the cell. The
// table reuses it for other rows as the list scrolls.
class ProgramListItemComponentWrapper : public juce::Component,
                                        public ProgramListItemMouseListener,
                                        public ProgramListItemMouseListenerHolder
{
public:
    static constexpr int nameMode = 0;
    static constexpr int tuningMode = 1;

    // The keeper takes the children that a held button still needs when the cell goes; it
    // must outlive the cell.
    explicit ProgramListItemComponentWrapper (HeldCellPieces& keeper);
    ~ProgramListItemComponentWrapper() override;

    void itemMouseDown (juce::Component* cell, const juce::MouseEvent& event) override;
    void itemMouseUp (juce::Component* cell, const juce::MouseEvent& event) override;
    void itemMouseDrag (juce::Component* cell, const juce::MouseEvent& event) override;

    // Shows the one child of the mode.
    void showMode (int newMode);

private:
    // Held apart from the cell: the table deletes the cells of the rows past its end that its
    // scrolling leaves over, and a drag goes on only as long as the child its press went to
    // lives. That child goes to the keeper when the cell goes.
    HeldCellPieces& heldPieces;
    std::unique_ptr<ProgramListItemLabel> ownedLabel;
    std::unique_ptr<ProgramListItemComboBox> ownedComboBox;

public:
    int mode = nameMode;
    int row = -1;
    bool selected = false;
    ProgramListItemLabel& nameLabel;
    ProgramListItemComboBox& tuningComboBox;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramListItemComponentWrapper)
};
