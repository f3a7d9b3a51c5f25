/*
 * Keeps the user oscillator, modulation, delay and reverb slots, each kind with its own count and
 * its own unconfirmed-slot state. Assignment copies the slots and that state together.
 * getNumRecordBytes sums the record sizes of every slot. Each slot getter first passes its index
 * through a per-kind check, which prints a bad index to standard output and substitutes the slot
 * count.
 */
#include "data/userunits/UserData.h"

#include <cstdio>

namespace x40893_data
{
namespace
{
int checkIndex (int index, int numSlots, const char* message)
{
    if (index >= 0 && index < numSlots)
        return index;

    std::printf (message, index);
    std::fflush (stdout);
    // A bad index is printed with the kind's message and replaced by numSlots, the position just
    // past the regular slots, which the getters then use as the index.
    return numSlots;
}
} // namespace

UserData& UserData::operator= (const UserData& other)
{
    if (this != &other)
    {
        // Only the first numXSlots entries of each array are copied.
        std::copy_n (other.userOscData.begin(), numOscSlots, userOscData.begin());
        std::copy_n (other.userModFXData.begin(), numModFXSlots, userModFXData.begin());
        std::copy_n (other.userDelFXData.begin(), numDelFXSlots, userDelFXData.begin());
        std::copy_n (other.userRevFXData.begin(), numRevFXSlots, userRevFXData.begin());
        // The unconfirmed state is copied alongside the slots, so both sides agree on which slots
        // await confirmation.
        unconfirmedOscSlots = other.unconfirmedOscSlots;
        unconfirmedModFXSlots = other.unconfirmedModFXSlots;
        unconfirmedDelFXSlots = other.unconfirmedDelFXSlots;
        unconfirmedRevFXSlots = other.unconfirmedRevFXSlots;
    }
    return *this;
}

size_t UserData::getNumRecordBytes() const noexcept
{
    size_t total = 0;
    // The lambda is generic, so one body walks all four array types and adds record.getSize() for
    // every element.
    auto add = [&total] (const auto& slots)
    {
        for (const auto& slot : slots)
            total += slot.record.getSize();
    };
    add (userOscData);
    add (userModFXData);
    add (userDelFXData);
    add (userRevFXData);
    return total;
}

// Each kind checks against its own count, and %d in its message receives the bad index.
int UserData::checkOscIndex (int index)   { return checkIndex (index, numOscSlots, "User oscillator slot index error: %d\n"); }
int UserData::checkModFXIndex (int index) { return checkIndex (index, numModFXSlots, "User modulation fx slot index error: %d\n"); }
int UserData::checkDelFXIndex (int index) { return checkIndex (index, numDelFXSlots, "User delay fx slot index error: %d\n"); }
int UserData::checkRevFXIndex (int index) { return checkIndex (index, numRevFXSlots, "User reverb fx slot index error: %d\n"); }

UserOscData& UserData::getOscSlot (int index)     { return userOscData[(size_t) checkOscIndex (index)]; }
UserModFXData& UserData::getModFXSlot (int index) { return userModFXData[(size_t) checkModFXIndex (index)]; }
UserDelFXData& UserData::getDelFXSlot (int index) { return userDelFXData[(size_t) checkDelFXIndex (index)]; }
UserRevFXData& UserData::getRevFXSlot (int index) { return userRevFXData[(size_t) checkRevFXIndex (index)]; }

// The const getters apply the same checks and the same substitution.
const UserOscData& UserData::getOscSlot (int index) const     { return userOscData[(size_t) checkOscIndex (index)]; }
const UserModFXData& UserData::getModFXSlot (int index) const { return userModFXData[(size_t) checkModFXIndex (index)]; }
const UserDelFXData& UserData::getDelFXSlot (int index) const { return userDelFXData[(size_t) checkDelFXIndex (index)]; }
const UserRevFXData& UserData::getRevFXSlot (int index) const { return userRevFXData[(size_t) checkRevFXIndex (index)]; }
} // namespace x40893_data
