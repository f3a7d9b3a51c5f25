/*
 * Holds one user unit record and its parsed header prefix; a non-empty record marks the slot
 * loaded, and clear() empties it again.
 */
#include "data/UserUnitSlotData.h"

namespace x40893_data
{
UserUnitSlotData::UserUnitSlotData (const juce::MemoryBlock& unitRecord)
    : record (unitRecord)
{
    if (record.getSize() > 0)
    {
        header = UserUnitHeaderPrefix (record.getData(), record.getSize());
        state = UserUnitSlotState::Loaded;
    }
}

void UserUnitSlotData::clear()
{
    record.reset();
    header.clear();
    slotIndex = -1;
    state = UserUnitSlotState::Empty;
}
} // namespace x40893_data
