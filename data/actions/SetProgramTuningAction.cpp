/*
 * Undoable change of one library program's tuning byte; undo restores the whole program passed in
 * at construction, not a copy taken at perform.
 */
#include "data/actions/SetProgramTuningAction.h"

#include "data/actions/ActionSupport.h"
#include "data/LibraryData.h"

namespace x40893_action
{
SetProgramTuningAction::SetProgramTuningAction (int programNumberToTune, const x40893_data::ProgramData& programAsItIs,
                                                juce::uint8 tuningToStore)
    : programNumber (programNumberToTune), originalProgram (programAsItIs), newTuning (tuningToStore)
{
}

bool SetProgramTuningAction::perform()
{
    auto& program = getModelLibrary().getProgram (programNumber);
    program.binary[x40893_data::ProgramData::tuningOffset] = newTuning;
    // Changing the byte alters the program bytes, so the hash must be refreshed to match them.
    program.updateHash();
    step.performed();
    return true;
}

bool SetProgramTuningAction::undo()
{
    getModelLibrary().getProgram (programNumber) = originalProgram;
    step.undone();
    return true;
}
} // namespace x40893_action
