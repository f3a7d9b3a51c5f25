#pragma once

#include "data/actions/HistoryStep.h"
#include "data/ProgramData.h"
#include <juce_data_structures/juce_data_structures.h>

namespace x40893_action
{
// Resets one library program to the initial program; its programmer and comment stay.
class InitializeProgramDataAction : public juce::UndoableAction
{
public:
    explicit InitializeProgramDataAction (int programNumber);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 1076; }

private:
    int programNumber;
    x40893_data::ProgramData oldProgram;
    HistoryStep step;

    JUCE_DECLARE_NON_COPYABLE (InitializeProgramDataAction)
};
} // namespace x40893_action
