/*
 * Undoable reset of one library program to the initial program, keeping a full copy of the old
 * program for undo.
 */
#include "data/actions/InitializeProgramDataAction.h"

#include "data/actions/ActionSupport.h"
#include "data/LibraryData.h"

namespace x40893_action
{
InitializeProgramDataAction::InitializeProgramDataAction (int programNumberToReset)
    : programNumber (programNumberToReset)
{
}

bool InitializeProgramDataAction::perform()
{
    auto& program = getModelLibrary().getProgram (programNumber);
    // The copy is taken on every perform, so a redo saves the state it overwrites.
    oldProgram = program;
    program.resetToInitProgram();
    step.performed();
    return true;
}

bool InitializeProgramDataAction::undo()
{
    getModelLibrary().getProgram (programNumber) = oldProgram;
    step.undone();
    return true;
}
} // namespace x40893_action
