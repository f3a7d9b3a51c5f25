#pragma once

#include "data/actions/HistoryStep.h"
#include "data/ProgramData.h"
#include <juce_data_structures/juce_data_structures.h>

namespace x40893_action
{
// Renames one library program. Undo gives back the whole program as it was when the action
// was built.
class SetProgramNameAction : public juce::UndoableAction
{
public:
    SetProgramNameAction (int programNumber, const juce::String& newName);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 1096; }

private:
    int programNumber;
    x40893_data::ProgramData oldProgram; // taken when the action is built
    juce::String newName;
    HistoryStep step;

    JUCE_DECLARE_NON_COPYABLE (SetProgramNameAction)
};
} // namespace x40893_action
