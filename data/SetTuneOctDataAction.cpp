/*
 * Undoable action that stores a prepared octave's notes into one library slot. Perform records the
 * slot in the undo state, copies the notes in and marks the model edited; undo restores the
 * recorded state.
 */
#include "data/SetTuneOctDataAction.h"

#include "data/ActionSupport.h"
#include "data/LibraryData.h"

namespace x40893_action
{
SetTuneOctDataAction::SetTuneOctDataAction (int indexToSet, const x40893_data::TuneOctData& valueToStore)
    : octaveIndex (indexToSet), newOctave (valueToStore)
{
}

bool SetTuneOctDataAction::perform()
{
    // A bad index reaches the library's spare octave instead of failing.
    auto& slot = getModelLibrary().getTuneOct (octaveIndex);
    undoState.remember (slot);
    slot.copyNotesFrom (newOctave);
    markModelEdited();
    return true;
}

bool SetTuneOctDataAction::undo()
{
    undoState.restore (getModelLibrary().getTuneOct (octaveIndex));
    return true;
}
} // namespace x40893_action
