/*
 * Empties one user modulation-effect slot by storing a default-built slot at the chosen position
 * through UserUnitSlotAction.
 */
#include "data/actions/ClearUserModFXDataAction.h"

namespace x40893_action
{
ClearUserModFXDataAction::ClearUserModFXDataAction (int position)
    : UserUnitSlotAction (position, x40893_data::UserModFXData())
{
}

x40893_data::UserModFXData* ClearUserModFXDataAction::findSlot()
{
    return slotAt (getModelUserData().userModFXData, x40893_data::UserData::numModFXSlots);
}
} // namespace x40893_action
