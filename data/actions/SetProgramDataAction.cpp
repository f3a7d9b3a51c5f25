/*
 * Undoable store of a whole program at one library position; perform saves the program it
 * replaces, and undo puts that copy back.
 */
#include "data/actions/SetProgramDataAction.h"

#include "data/actions/ActionSupport.h"
#include "data/LibraryData.h"

namespace x40893_action
{
SetProgramDataAction::SetProgramDataAction (int programNumberToSet, const x40893_data::ProgramData& programToStore)
    : programNumber (programNumberToSet), newProgram (programToStore)
{
}

bool SetProgramDataAction::perform()
{
    auto& program = getModelLibrary().getProgram (programNumber);
    // The copy is taken on every perform, so a redo after an undo saves whatever stands there at
    // that time.
    oldProgram = program;
    program = newProgram;
    step.performed();
    return true;
}

bool SetProgramDataAction::undo()
{
    getModelLibrary().getProgram (programNumber) = oldProgram;
    step.undone();
    return true;
}
} // namespace x40893_action
