#pragma once

#include "data/TuneOctData.h"
#include "data/TuningSlotUndo.h"
#include <juce_data_structures/juce_data_structures.h>

namespace x40893_action
{
// Puts the notes (and their MD5 text) of a whole user octave into one library slot; the slot's
// programmer and comment stay.
class SetTuneOctDataAction : public juce::UndoableAction
{
public:
    SetTuneOctDataAction (int octaveIndex, const x40893_data::TuneOctData& octaveToStore);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 180; }

private:
    int octaveIndex;
    x40893_data::TuneOctData newOctave;
    TuningSlotUndo<x40893_data::TuneOctData> undoState;

    JUCE_DECLARE_NON_COPYABLE (SetTuneOctDataAction)
};
} // namespace x40893_action
