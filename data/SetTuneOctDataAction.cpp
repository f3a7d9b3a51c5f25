#include "data/SetTuneOctDataAction.h"

#include "data/ActionSupport.h"
#include "data/LibraryData.h"

#include <cstring>

namespace x40893_action
{
SetTuneOctDataAction::SetTuneOctDataAction (int indexToSet, const x40893_data::TuneOctData& valueToStore)
    : octaveIndex (indexToSet), newOctave (valueToStore)
{
}

bool SetTuneOctDataAction::perform()
{
    auto& slot = getModelLibrary().getTuneOct (octaveIndex);
    std::memcpy (previousOctave.binary, slot.binary, sizeof (previousOctave.binary));
    previousOctave.hash = slot.hash;
    editedAtPerform = isModelEdited();
    std::memcpy (slot.binary, newOctave.binary, sizeof (slot.binary));
    slot.hash = newOctave.hash;
    markModelEdited();
    return true;
}

bool SetTuneOctDataAction::undo()
{
    auto& slot = getModelLibrary().getTuneOct (octaveIndex);
    std::memcpy (slot.binary, previousOctave.binary, sizeof (slot.binary));
    slot.hash = previousOctave.hash;
    restoreModelEdited (editedAtPerform);
    return true;
}
} // namespace x40893_action
