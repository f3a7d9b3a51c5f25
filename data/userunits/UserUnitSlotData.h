#pragma once

#include "data/Data.h"
#include "data/userunits/UserUnitSlotState.h"
#include "data/userunits/UserUnitHeader.h"

#include <juce_core/juce_core.h>

namespace x40893_data
{
// What the four kinds of user-unit slot have in common. Each kind is its own class so that an
// array or an action of one kind takes only slots of that kind; slots of different kinds do not
// convert into one another.
class UserUnitSlotData : public data::Data
{
public:
    // An empty slot: no record, zero header, no instrument slot.
    UserUnitSlotData() = default;

    // A slot for a unit read from a package: 'Loaded' with the record's first 32 bytes as its
    // header, or 'Empty' for an empty block.
    explicit UserUnitSlotData (const juce::MemoryBlock& unitRecord);

    UserUnitSlotData (const UserUnitSlotData&) = default;
    UserUnitSlotData& operator= (const UserUnitSlotData&) = default;
    ~UserUnitSlotData() override = default;

    bool isEmpty() const noexcept { return state == UserUnitSlotState::Empty; }

    // Back to the state of a new slot.
    void clear();

    // What copying this slot to another list position stores there; false (and 'copy' left
    // as it was) when this slot cannot be copied. A copy never claims an instrument slot, so
    // that no two rows stand for one unit on the instrument: a unit with its record (loaded,
    // or loaded and written since) becomes a new unit to be written, an empty row stays
    // empty, and a unit the instrument reported, known only by its header, is refused, since
    // nothing can place a second one on the instrument without its record.
    bool copyToAnotherPosition (UserUnitSlotData& copy) const;

    bool operator== (const UserUnitSlotData& other) const noexcept
    {
        return record == other.record && header == other.header
            && slotIndex == other.slotIndex && state == other.state;
    }
    bool operator!= (const UserUnitSlotData& other) const noexcept { return ! operator== (other); }

    juce::MemoryBlock record;       // the whole unit record of a 'Loaded' slot, else empty
    UserUnitHeaderPrefix header;    // first 32 bytes of the unit's header
    int slotIndex = -1;             // instrument slot the content belongs to, -1 when none
    UserUnitSlotState state = UserUnitSlotState::Empty;
};
} // namespace x40893_data
