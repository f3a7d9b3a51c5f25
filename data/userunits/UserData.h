#pragma once

#include "data/Data.h"
#include "data/userunits/UserDelFXData.h"
#include "data/userunits/UserModFXData.h"
#include "data/userunits/UserOscData.h"
#include "data/userunits/UserRevFXData.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace x40893_data
{
// The user-unit slots of the instrument, one array per kind. The last element of each array is
// a spare that a bad index reaches; no list shows it and no transfer writes it.
class UserData : public data::Data
{
public:
    static constexpr int numOscSlots   = 16;
    static constexpr int numModFXSlots = 16;
    static constexpr int numDelFXSlots = 8;
    static constexpr int numRevFXSlots = 8;

    UserData() = default;

    // Copies every slot, spares included.
    UserData (const UserData&) = default;

    // Copies the instrument's slots and their unconfirmed marks only: the target's spares keep
    // what they held.
    UserData& operator= (const UserData& other);

    ~UserData() override = default;

    // The bytes of every slot's record, spares included.
    size_t getNumRecordBytes() const noexcept;

    // Slot access for callers that map a bad index onto the spare: a bad index prints the
    // kind's one-line message and gives the spare.
    UserOscData& getOscSlot (int index);
    UserModFXData& getModFXSlot (int index);
    UserDelFXData& getDelFXSlot (int index);
    UserRevFXData& getRevFXSlot (int index);
    const UserOscData& getOscSlot (int index) const;
    const UserModFXData& getModFXSlot (int index) const;
    const UserDelFXData& getDelFXSlot (int index) const;
    const UserRevFXData& getRevFXSlot (int index) const;

    // Index into the array of a kind, or the spare's index after printing the kind's message.
    static int checkOscIndex (int index);
    static int checkModFXIndex (int index);
    static int checkDelFXIndex (int index);
    static int checkRevFXIndex (int index);

    std::array<UserOscData, numOscSlots + 1> userOscData;
    std::array<UserModFXData, numModFXSlots + 1> userModFXData;
    std::array<UserDelFXData, numDelFXSlots + 1> userDelFXData;
    std::array<UserRevFXData, numRevFXSlots + 1> userRevFXData;

    // Instrument slots of a kind (bit n: slot n) whose content a write left unknown: a step
    // there went unanswered, and so did the look at the slots after it. The next write reads
    // them before it moves anything; a receive replaces the lists with confirmed ones and so
    // clears them. They tell about the instrument: no edit of a list changes them and no file
    // holds them. Copies carry them with the slot numbers they qualify, so undoing a receive
    // brings them back with the lists they belong to.
    std::uint32_t unconfirmedOscSlots = 0;
    std::uint32_t unconfirmedModFXSlots = 0;
    std::uint32_t unconfirmedDelFXSlots = 0;
    std::uint32_t unconfirmedRevFXSlots = 0;
};
} // namespace x40893_data
