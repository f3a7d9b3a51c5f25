#include "data/SetTuneScaleEditAction.h"

#include "data/ActionSupport.h"
#include "data/CurrentTuneScaleData.h"
#include "data/LibraryData.h"

#include <cstring>

namespace x40893_action
{
SetTuneScaleEditAction::SetTuneScaleEditAction (int indexToCommit)
    : scaleIndex (indexToCommit)
{
    Singleton<x40893_data::CurrentTuneScaleData>::getInstance();
    std::memcpy (editedNotes, x40893_data::tuneScaleEditBuffer, sizeof (editedNotes));
}

bool SetTuneScaleEditAction::perform()
{
    const auto& slot = getModelLibrary().getTuneScale (scaleIndex);
    undoState.remember (slot);

    // A redo commits the action's own notes again, whatever the buffer holds by then.
    Singleton<x40893_data::CurrentTuneScaleData>::getInstance();
    std::memcpy (x40893_data::tuneScaleEditBuffer, editedNotes, sizeof (editedNotes));
    x40893_data::CurrentTuneScaleData::setTuneScaleToTuningList (scaleIndex);

    markModelEdited();
    return true;
}

bool SetTuneScaleEditAction::undo()
{
    // The editor reloads its buffer from the slot when it hears of the change.
    undoState.restore (getModelLibrary().getTuneScale (scaleIndex));
    return true;
}
} // namespace x40893_action
