#include "data/SetTuneOctEditAction.h"

#include "data/ActionSupport.h"
#include "data/CurrentTuneOctData.h"
#include "data/LibraryData.h"

#include <cstring>

namespace x40893_action
{
SetTuneOctEditAction::SetTuneOctEditAction (int indexToCommit)
    : octaveIndex (indexToCommit)
{
    Singleton<x40893_data::CurrentTuneOctData>::getInstance();
    std::memcpy (editedNotes, x40893_data::tuneOctEditBuffer, sizeof (editedNotes));
}

bool SetTuneOctEditAction::perform()
{
    const auto& slot = getModelLibrary().getTuneOct (octaveIndex);
    undoState.remember (slot);

    // A redo commits the action's own notes again, whatever the buffer holds by then.
    Singleton<x40893_data::CurrentTuneOctData>::getInstance();
    std::memcpy (x40893_data::tuneOctEditBuffer, editedNotes, sizeof (editedNotes));
    x40893_data::CurrentTuneOctData::setTuneOctToTuningList (octaveIndex);

    markModelEdited();
    return true;
}

bool SetTuneOctEditAction::undo()
{
    // The editor reloads its buffer from the slot when it hears of the change.
    undoState.restore (getModelLibrary().getTuneOct (octaveIndex));
    return true;
}
} // namespace x40893_action
