#include "data/actions/SetProgramNameAction.h"

#include "data/actions/ActionSupport.h"
#include "data/LibraryData.h"

namespace x40893_action
{
// The copy goes through the index rule too, so a bad number copies the spare program
// instead of reading beside the array.
SetProgramNameAction::SetProgramNameAction (int programNumberToRename, const juce::String& nameToStore)
    : programNumber (programNumberToRename),
      oldProgram (getModelLibrary().getProgram (programNumberToRename)),
      newName (nameToStore)
{
}

bool SetProgramNameAction::perform()
{
    auto& program = getModelLibrary().getProgram (programNumber);
    program.setProgramName (newName);
    step.performed();
    return true;
}

bool SetProgramNameAction::undo()
{
    getModelLibrary().getProgram (programNumber) = oldProgram;
    step.undone();
    return true;
}
} // namespace x40893_action
