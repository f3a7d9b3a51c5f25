/*
 * Empties one user reverb-effect slot by storing a default-built slot at the chosen position
 * through UserUnitSlotAction.
 */
#include "data/actions/ClearUserRevFXDataAction.h"

namespace x40893_action
{
ClearUserRevFXDataAction::ClearUserRevFXDataAction (int position)
    : UserUnitSlotAction (position, x40893_data::UserRevFXData())
{
}

x40893_data::UserRevFXData* ClearUserRevFXDataAction::findSlot()
{
    return slotAt (getModelUserData().userRevFXData, x40893_data::UserData::numRevFXSlots);
}
} // namespace x40893_action
