/*
 * Builds the cell's two children and shows one of them by mode. It relays their mouse events with
 * the cell itself as sender, so listeners read the cell's current row.
 */
#include "ui/programlist/ProgramListItemComponentWrapper.h"

// ownedLabel and ownedComboBox are declared before the references, so the objects exist when
// nameLabel and tuningComboBox bind to them.
ProgramListItemComponentWrapper::ProgramListItemComponentWrapper (HeldCellPieces& keeper)
    : heldPieces (keeper),
      ownedLabel (std::make_unique<ProgramListItemLabel>()),
      ownedComboBox (std::make_unique<ProgramListItemComboBox>()),
      nameLabel (*ownedLabel),
      tuningComboBox (*ownedComboBox)
{
    nameLabel.setItemMouseListener (this);
    tuningComboBox.setItemMouseListener (this);
}

ProgramListItemComponentWrapper::~ProgramListItemComponentWrapper()
{
    // Children are detached before they go to the keeper, and this cell stops listening, so a kept
    // child never calls into a deleted cell.
    removeAllChildren();

    // A drag started on this cell goes on after the cell: its child hears no one any more.
    nameLabel.removeItemMouseListener (this);
    tuningComboBox.removeItemMouseListener (this);
    heldPieces.keepIfHeld (std::move (ownedLabel));
    heldPieces.keepIfHeld (std::move (ownedComboBox));
}

void ProgramListItemComponentWrapper::itemMouseDown (juce::Component*, const juce::MouseEvent& event)
{
    notifyItemMouseDown (this, event);
}

void ProgramListItemComponentWrapper::itemMouseUp (juce::Component*, const juce::MouseEvent& event)
{
    notifyItemMouseUp (this, event);
}

void ProgramListItemComponentWrapper::itemMouseDrag (juce::Component*, const juce::MouseEvent& event)
{
    notifyItemMouseDrag (this, event);
}

void ProgramListItemComponentWrapper::showMode (int newMode)
{
    mode = newMode;
    auto& shown = mode == tuningMode ? static_cast<juce::Component&> (tuningComboBox) : nameLabel;

    // If this child is already the only one, nothing changes; this avoids a remove and re-add on
    // every refresh.
    if (getNumChildComponents() == 1 && getChildComponent (0) == &shown)
        return;

    removeAllChildren();
    addAndMakeVisible (shown);
}
