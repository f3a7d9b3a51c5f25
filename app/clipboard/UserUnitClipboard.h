#pragma once

#include "data/UserUnitSlotData.h"

namespace x40893_clipboard
{
// One user unit on the desktop clipboard: its whole record under the user-unit type, so that it
// can be pasted into a slot of its own kind here or in another running copy.
class UserUnitClipboard
{
public:
    // Whether the slot has a unit that can travel: one with its record. An empty slot has
    // nothing to copy, and a unit the instrument reported is known here only by its header,
    // which could not be placed on the instrument anywhere else.
    static bool canCopy (const x40893_data::UserUnitSlotData& slot) noexcept;

    // Puts the slot's record on the clipboard; false when the slot cannot be copied or the
    // record did not get there (the clipboard then keeps what it had).
    static bool copyUnit (const x40893_data::UserUnitSlotData& slot);

    // The record on the clipboard when it is a sound unit record of the given module (the
    // header's module number); false, and the record untouched, otherwise.
    static bool readUnit (int module, juce::MemoryBlock& record);

    // The same check on a record.
    static bool isRecordOfModule (const juce::MemoryBlock& record, int module);
};
} // namespace x40893_clipboard
