/*
 * Undoable swap of the whole library: perform saves the model's library and then installs the
 * stored copy, and undo copies the saved library back.
 */
#include "data/actions/SetLibraryDataAction.h"

#include "data/actions/ActionSupport.h"

namespace x40893_action
{
SetLibraryDataAction::SetLibraryDataAction (const x40893_data::LibraryData& libraryToInstall)
    : newLibrary (libraryToInstall)
{
}

bool SetLibraryDataAction::perform()
{
    auto& library = getModelLibrary();
    oldLibrary.copyFrom (library);
    library.copyFrom (newLibrary);
    step.performed();
    return true;
}

bool SetLibraryDataAction::undo()
{
    getModelLibrary().copyFrom (oldLibrary);
    step.undone();
    return true;
}
} // namespace x40893_action
