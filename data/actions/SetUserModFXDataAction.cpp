/*
 * Stores a given user modulation-effect slot at one position through UserUnitSlotAction, looked up
 * among the modulation slots.
 */
#include "data/actions/SetUserModFXDataAction.h"

namespace x40893_action
{
SetUserModFXDataAction::SetUserModFXDataAction (int position, const x40893_data::UserModFXData& slotToStore)
    : UserUnitSlotAction (position, slotToStore)
{
}

x40893_data::UserModFXData* SetUserModFXDataAction::findSlot()
{
    return slotAt (getModelUserData().userModFXData, x40893_data::UserData::numModFXSlots);
}
} // namespace x40893_action
