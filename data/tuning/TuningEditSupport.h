#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstring>

// What the scale and octave edit buffers share: the six library slots they load from and
// commit to, and the 7-bit masking on the way in and out.
namespace x40893_data::tuning_edit
{
constexpr int numSlots = 6;

// Load and commit refuse a bad slot outright instead of reaching the spare.
inline bool isValidSlot (int index, const char* message)
{
    if ((unsigned int) index < (unsigned int) numSlots)
        return true;

    std::printf (message, index);
    std::fflush (stdout);
    return false;
}

template <size_t size>
void copyMasked (juce::uint8 (&destination)[size], const juce::uint8 (&source)[size])
{
    for (size_t i = 0; i < size; ++i)
        destination[i] = (juce::uint8) (source[i] & 0x7f);
}

// The slot's notes and MD5 text into the transfer copy, its notes (masked) into the edit buffer.
template <typename Tuning>
void loadSlot (const Tuning& slot, Tuning& transfer, juce::uint8 (&editBuffer)[Tuning::binarySize])
{
    transfer.copyNotesFrom (slot);
    copyMasked (editBuffer, slot.binary);
}

// The edit buffer (masked) becomes the notes of the transfer copy and of the slot, both hashes
// refreshed.
template <typename Tuning>
void commitEditBuffer (const juce::uint8 (&editBuffer)[Tuning::binarySize], Tuning& transfer, Tuning& slot)
{
    copyMasked (transfer.binary, editBuffer);
    transfer.updateHash();

    std::memcpy (slot.binary, transfer.binary, sizeof (slot.binary));
    slot.updateHash();
}
} // namespace x40893_data::tuning_edit
