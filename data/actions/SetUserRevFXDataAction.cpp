/*
 * Stores a given user reverb-effect slot at one position through UserUnitSlotAction; the lookup
 * here also passes a limit and a reverb error message.
 */
#include "data/actions/SetUserRevFXDataAction.h"

namespace x40893_action
{
SetUserRevFXDataAction::SetUserRevFXDataAction (int position, const x40893_data::UserRevFXData& slotToStore)
    : UserUnitSlotAction (position, slotToStore)
{
}

x40893_data::UserRevFXData* SetUserRevFXDataAction::findSlot()
{
    return slotAt (getModelUserData().userRevFXData, x40893_data::UserData::numRevFXSlots, 16, "User reverb fx slot index error: %d\n");
}
} // namespace x40893_action
