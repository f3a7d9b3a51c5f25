/*
 * Undoable action that stores a prepared scale's notes into one library slot. Perform records the
 * slot in the undo state, copies the notes in and marks the model edited; undo restores the
 * recorded state.
 */
#include "data/SetTuneScaleDataAction.h"

#include "data/ActionSupport.h"
#include "data/LibraryData.h"

namespace x40893_action
{
SetTuneScaleDataAction::SetTuneScaleDataAction (int indexToSet, const x40893_data::TuneScaleData& valueToStore)
    : scaleIndex (indexToSet), newScale (valueToStore)
{
}

bool SetTuneScaleDataAction::perform()
{
    // A bad index reaches the library's spare scale instead of failing.
    auto& slot = getModelLibrary().getTuneScale (scaleIndex);
    undoState.remember (slot);
    slot.copyNotesFrom (newScale);
    markModelEdited();
    return true;
}

bool SetTuneScaleDataAction::undo()
{
    undoState.restore (getModelLibrary().getTuneScale (scaleIndex));
    return true;
}
} // namespace x40893_action
