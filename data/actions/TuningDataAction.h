#pragma once

#include "data/actions/TuningSlotAction.h"

namespace x40893_action
{
// Puts the notes (and their MD5 text) of a whole user scale or octave into one library slot;
// the slot's programmer and comment stay.
template <typename Tuning>
class TuningDataAction : public TuningSlotAction<Tuning>
{
public:
    TuningDataAction (int indexToSet, const Tuning& valueToStore)
        : TuningSlotAction<Tuning> (indexToSet), newTuning (valueToStore)
    {
    }

    bool perform() override
    {
        auto& slot = this->slot();
        this->undoState.remember (slot);
        slot.copyNotesFrom (newTuning);
        this->step.performed();
        return true;
    }

private:
    Tuning newTuning;
};
} // namespace x40893_action
