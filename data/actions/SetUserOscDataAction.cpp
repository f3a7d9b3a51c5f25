/*
 * Stores a given user oscillator slot at one position through UserUnitSlotAction, looked up among
 * the oscillator slots.
 */
#include "data/actions/SetUserOscDataAction.h"

namespace x40893_action
{
SetUserOscDataAction::SetUserOscDataAction (int position, const x40893_data::UserOscData& slotToStore)
    : UserUnitSlotAction (position, slotToStore)
{
}

x40893_data::UserOscData* SetUserOscDataAction::findSlot()
{
    return slotAt (getModelUserData().userOscData, x40893_data::UserData::numOscSlots);
}
} // namespace x40893_action
