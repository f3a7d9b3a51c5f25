#include "data/actions/SetUserDataAction.h"

#include "data/actions/ActionSupport.h"

namespace x40893_action
{
SetUserDataAction::SetUserDataAction (const x40893_data::UserData& userDataToInstall)
    : newData (userDataToInstall)
{
}

// UserData's assignment moves the instrument's slots only, so the model's spares stay.
bool SetUserDataAction::perform()
{
    auto& userData = getModelUserData();
    oldData = userData;
    userData = newData;
    step.performed();
    return true;
}

int SetUserDataAction::getSizeInUnits()
{
    return unitsHoldingRecords (6672, newData.getNumRecordBytes() + oldData.getNumRecordBytes());
}

bool SetUserDataAction::undo()
{
    getModelUserData() = oldData;
    step.undone();
    return true;
}
} // namespace x40893_action
