/*
 * Builds a slot from a unit record, resets one, and works out what copying a slot elsewhere
 * yields.
 */
#include "data/userunits/UserUnitSlotData.h"

namespace x40893_data
{
UserUnitSlotData::UserUnitSlotData (const juce::MemoryBlock& unitRecord)
    : record (unitRecord)
{
    // An empty block leaves the slot empty. A record under 32 bytes fills only part of the header
    // and leaves the rest zero.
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
bool UserUnitSlotData::copyToAnotherPosition (UserUnitSlotData& copy) const
{
    if (state == UserUnitSlotState::Empty)
    {
        copy.clear();
        return true;
    }

    // A non-empty slot with no record is one the instrument reported; 'copy' is left untouched.
    if (record.isEmpty())
        return false;

    copy.record = record;
    copy.header = header;
    copy.slotIndex = -1;
    copy.state = UserUnitSlotState::Loaded;
    return true;
}
} // namespace x40893_data
