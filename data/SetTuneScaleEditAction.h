#pragma once

#include "data/TuneScaleData.h"
#include "data/TuningSlotUndo.h"
#include <juce_data_structures/juce_data_structures.h>

namespace x40893_action
{
// Commits the scale edit buffer, as it is when the action is built, into one user scale.
class SetTuneScaleEditAction : public juce::UndoableAction
{
public:
    explicit SetTuneScaleEditAction (int scaleIndex);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 820; }

private:
    int scaleIndex;
    juce::uint8 editedNotes[x40893_data::TuneScaleData::binarySize];
    TuningSlotUndo<x40893_data::TuneScaleData> undoState;

    JUCE_DECLARE_NON_COPYABLE (SetTuneScaleEditAction)
};
} // namespace x40893_action
