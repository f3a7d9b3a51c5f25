#pragma once

#include "data/TuneOctData.h"
#include "data/TuningSlotUndo.h"
#include <juce_data_structures/juce_data_structures.h>

namespace x40893_action
{
// Commits the octave edit buffer, as it is when the action is built, into one user octave.
class SetTuneOctEditAction : public juce::UndoableAction
{
public:
    explicit SetTuneOctEditAction (int octaveIndex);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 128; }

private:
    int octaveIndex;
    juce::uint8 editedNotes[x40893_data::TuneOctData::binarySize];
    TuningSlotUndo<x40893_data::TuneOctData> undoState;

    JUCE_DECLARE_NON_COPYABLE (SetTuneOctEditAction)
};
} // namespace x40893_action
