#pragma once

#include "data/TuneScaleData.h"
#include "data/TuningSlotUndo.h"
#include <juce_data_structures/juce_data_structures.h>

namespace x40893_action
{
// Puts the notes (and their MD5 text) of a whole user scale into one library slot; the slot's
// programmer and comment stay.
class SetTuneScaleDataAction : public juce::UndoableAction
{
public:
    SetTuneScaleDataAction (int scaleIndex, const x40893_data::TuneScaleData& scaleToStore);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 868; }

private:
    int scaleIndex;
    x40893_data::TuneScaleData newScale;
    TuningSlotUndo<x40893_data::TuneScaleData> undoState;

    JUCE_DECLARE_NON_COPYABLE (SetTuneScaleDataAction)
};
} // namespace x40893_action
