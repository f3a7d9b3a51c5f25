/*
 * Stores a given user delay-effect slot at one position through UserUnitSlotAction; the lookup
 * here also passes a limit and a delay error message.
 */
#include "data/actions/SetUserDelFXDataAction.h"

namespace x40893_action
{
SetUserDelFXDataAction::SetUserDelFXDataAction (int position, const x40893_data::UserDelFXData& slotToStore)
    : UserUnitSlotAction (position, slotToStore)
{
}

x40893_data::UserDelFXData* SetUserDelFXDataAction::findSlot()
{
    return slotAt (getModelUserData().userDelFXData, x40893_data::UserData::numDelFXSlots, 16, "User delay fx slot index error: %d\n");
}
} // namespace x40893_action
