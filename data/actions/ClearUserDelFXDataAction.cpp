/*
 * Empties one user delay-effect slot by storing a default-built slot at the chosen position
 * through UserUnitSlotAction.
 */
#include "data/actions/ClearUserDelFXDataAction.h"

namespace x40893_action
{
ClearUserDelFXDataAction::ClearUserDelFXDataAction (int position)
    : UserUnitSlotAction (position, x40893_data::UserDelFXData())
{
}

x40893_data::UserDelFXData* ClearUserDelFXDataAction::findSlot()
{
    return slotAt (getModelUserData().userDelFXData, x40893_data::UserData::numDelFXSlots);
}
} // namespace x40893_action
