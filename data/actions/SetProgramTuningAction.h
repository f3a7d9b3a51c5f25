#pragma once

#include "data/actions/HistoryStep.h"
#include "data/ProgramData.h"
#include <juce_data_structures/juce_data_structures.h>

namespace x40893_action
{
// Sets a program's tuning value (byte 122: 0 to 22 templates, 128 to 133 user scales,
// 134 to 139 user octaves). Undo gives back the whole program as it was when the action was built.
class SetProgramTuningAction : public juce::UndoableAction
{
public:
    SetProgramTuningAction (int programNumber, const x40893_data::ProgramData& programAsItIs, juce::uint8 newTuning);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 1078; }

private:
    int programNumber;
    x40893_data::ProgramData originalProgram; // the whole program as it was when the action was built
    juce::uint8 newTuning;
    HistoryStep step;

    JUCE_DECLARE_NON_COPYABLE (SetProgramTuningAction)
};
} // namespace x40893_action
