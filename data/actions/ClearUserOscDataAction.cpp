/*
 * Empties one user oscillator slot by storing a default-built slot at the chosen position through
 * UserUnitSlotAction.
 */
#include "data/actions/ClearUserOscDataAction.h"

namespace x40893_action
{
ClearUserOscDataAction::ClearUserOscDataAction (int position)
    : UserUnitSlotAction (position, x40893_data::UserOscData())
{
}

x40893_data::UserOscData* ClearUserOscDataAction::findSlot()
{
    return slotAt (getModelUserData().userOscData, x40893_data::UserData::numOscSlots);
}
} // namespace x40893_action
