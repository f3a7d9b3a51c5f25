/*
 * Moves a user unit's whole record between a slot and the clipboard under the user-unit type. A
 * paste is taken only when the record validates and its header names the requested module.
 */
#include "app/clipboard/UserUnitClipboard.h"

#include "base/CQRVClipboard.h"
#include "files/UserUnitRecord.h"

namespace x40893_clipboard
{
bool UserUnitClipboard::canCopy (const x40893_data::UserUnitSlotData& slot) noexcept
{
    // Both tests are needed, because a slot whose state is not Empty can still hold an empty
    // record.
    return slot.state != UserUnitSlotState::Empty && ! slot.record.isEmpty();
}

bool UserUnitClipboard::copyUnit (const x40893_data::UserUnitSlotData& slot)
{
    return canCopy (slot) && CQRVClipboard().copyToPasteboard (CQRVClipboard::userUnitPasteboardType, slot.record);
}

bool UserUnitClipboard::readUnit (int module, juce::MemoryBlock& record)
{
    juce::MemoryBlock pasted;
    // Reading into a local keeps the caller's record unchanged when the read fails or the record
    // belongs to another module.
    if (! CQRVClipboard().readFromPasteboard (CQRVClipboard::userUnitPasteboardType, pasted)
        || ! isRecordOfModule (pasted, module))
        return false;

    record = pasted;
    return true;
}

bool UserUnitClipboard::isRecordOfModule (const juce::MemoryBlock& record, int module)
{
    // The header prefix is read only after validation has passed.
    return UserUnitRecord::validate (record) == UserUnitRecord::Validity::valid
        && UserUnitHeaderPrefix (record.getData(), record.getSize()).getModule() == module;
}
} // namespace x40893_clipboard
