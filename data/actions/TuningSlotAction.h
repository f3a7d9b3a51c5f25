#pragma once

#include "data/actions/ActionSupport.h"
#include "data/actions/HistoryStep.h"
#include "data/LibraryData.h"
#include "data/actions/TuningSlotUndo.h"

#include <juce_data_structures/juce_data_structures.h>

namespace x40893_action
{
// An undoable change of the notes of one user scale or octave (Tuning names which): the slot
// is reached through the library's index rule, and undo puts back what perform found.
template <typename Tuning>
class TuningSlotAction : public juce::UndoableAction
{
public:
    bool undo() override
    {
        undoState.restore (slot());
        step.undone();
        return true;
    }

protected:
    explicit TuningSlotAction (int indexOfSlot) : slotIndex (indexOfSlot) {}

    Tuning& slot() { return getModelLibrary().getTuning<Tuning> (slotIndex); }

    const int slotIndex;
    TuningSlotUndo<Tuning> undoState;
    HistoryStep step;

private:
    JUCE_DECLARE_NON_COPYABLE (TuningSlotAction)
};
} // namespace x40893_action
