#include "data/SetTuneScaleDataAction.h"

#include "data/ActionSupport.h"
#include "data/LibraryData.h"

#include <cstring>

namespace x40893_action
{
SetTuneScaleDataAction::SetTuneScaleDataAction (int indexToSet, const x40893_data::TuneScaleData& valueToStore)
    : scaleIndex (indexToSet), newScale (valueToStore)
{
}

bool SetTuneScaleDataAction::perform()
{
    auto& slot = getModelLibrary().getTuneScale (scaleIndex);
    std::memcpy (previousScale.binary, slot.binary, sizeof (previousScale.binary));
    previousScale.hash = slot.hash;
    editedAtPerform = isModelEdited();
    std::memcpy (slot.binary, newScale.binary, sizeof (slot.binary));
    slot.hash = newScale.hash;
    markModelEdited();
    return true;
}

bool SetTuneScaleDataAction::undo()
{
    auto& slot = getModelLibrary().getTuneScale (scaleIndex);
    std::memcpy (slot.binary, previousScale.binary, sizeof (slot.binary));
    slot.hash = previousScale.hash;
    restoreModelEdited (editedAtPerform);
    return true;
}
} // namespace x40893_action
