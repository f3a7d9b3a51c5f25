#pragma once

#include "data/actions/HistoryStep.h"
#include "data/ProgramData.h"
#include <juce_data_structures/juce_data_structures.h>

namespace x40893_action
{
// Stores a whole program (bytes, texts, MD5 text) at one library position.
class SetProgramDataAction : public juce::UndoableAction
{
public:
    SetProgramDataAction (int programNumber, const x40893_data::ProgramData& programToStore);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 2148; }

private:
    int programNumber;
    x40893_data::ProgramData newProgram;
    x40893_data::ProgramData oldProgram;
    HistoryStep step;

    JUCE_DECLARE_NON_COPYABLE (SetProgramDataAction)
};
} // namespace x40893_action
