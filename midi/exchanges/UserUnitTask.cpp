/*
 * Runs the exchanges of one user-unit module with the instrument and turns each reply into a
 * result code. requestSlotStatus sends a status request, waits through exchange for one of four
 * reply kinds and maps the kind through mapUserUnit. It keeps the header bytes only from a
 * complete slot status reply; receiveInto hands them to parseSlotStatus. swap, clear and write
 * each build their message and pass it to command, which sends it and waits for an acknowledgement
 * or an error kind.
 */
#include "midi/exchanges/UserUnitTask.h"
#include "midi/communication/MidiCommunicationError.h"
#include "midi/protocol/SysExMessageBuilder.h"
#include "data/userunits/UserUnitSlotData.h"

namespace x40893_midi
{

UserUnitTask::UserUnitTask (CQRVMidi* m, int ch, int moduleCode)
    : MidiCommunicationTask (m, ch), module (moduleCode)
{
}

int UserUnitTask::requestSlotStatus (int slot, juce::MemoryBlock& headerHead)
{
    const auto message = SysExMessageBuilder::makeUnitSlotStatusRequest (channel, getFamilyCode(), module, slot);
    const std::vector<int> kinds { AnalyzedInformation::brokenDump, AnalyzedInformation::unitSlotStatus,
                                   AnalyzedInformation::negativeAcknowledge, AnalyzedInformation::unitCommandError };
    // Module and slot, 7 bits each, are packed into one number for exchange: module 4 and slot 3
    // give 0x0403.
    const int number = ((module & 0x7F) << 8) | (slot & 0x7F);

    const auto reply = exchange (message, kinds, unitStatusTimeoutMs, number);

    const int result = mapUserUnit (reply.kind);
    if (result != NoError)
        return result;

    // Even after a NoError mapping, the reply must be a slot status at least as long as the header
    // head; otherwise headerHead is left untouched.
    if (reply.kind != AnalyzedInformation::unitSlotStatus
        || reply.data.getSize() < (size_t) SysExMessageBuilder::unitHeaderHeadSize)
        return ErrorMessageBroken;

    headerHead = reply.data;
    return NoError;
}

int UserUnitTask::receiveInto (int slot, x40893_data::UserUnitSlotData& target)
{
    juce::MemoryBlock head;
    const int result = requestSlotStatus (slot, head);
    if (result == NoError)
        parseSlotStatus (head, slot, target);
    return result;
}

void UserUnitTask::parseSlotStatus (const juce::MemoryBlock& headerHead, int slot, x40893_data::UserUnitSlotData& target)
{
    const auto* b = static_cast<const juce::uint8*> (headerHead.getData());
    // The first two bytes form a little-endian target: 0x01 0x00 gives 1, which means OnDevice,
    // while two zero bytes or fewer than two bytes give Empty.
    const bool hasUnit = headerHead.getSize() >= 2 && (b[0] | (b[1] << 8)) != 0;

    // Dropping the record keeps a reused slot object from carrying an earlier unit's data.
    target.record.reset();
    target.header = UserUnitHeaderPrefix (headerHead.getData(), headerHead.getSize());
    target.slotIndex = slot;
    target.state = hasUnit ? UserUnitSlotState::OnDevice : UserUnitSlotState::Empty;
}

bool UserUnitTask::holdsUnit (const juce::MemoryBlock& headerHead, const UserUnitHeaderPrefix& unit)
{
    const UserUnitHeaderPrefix reported (headerHead.getData(), headerHead.getSize());
    // An empty slot, whose target is 0, never matches any unit copy, and neither does a reply
    // shorter than the header head.
    return headerHead.getSize() >= (size_t) SysExMessageBuilder::unitHeaderHeadSize
        && reported.getTarget() != 0 && reported == unit;
}

int UserUnitTask::command (const Message& message)
{
    // Checked once: a Cancel that comes later finds the command sent, its outcome open.
    if (exitRequested())
        return Canceled;

    // Emptied before sending, so that a reply left over from an earlier exchange is not taken for
    // this command's answer.
    getQueue().clear();
    sendMessage (message);
    const auto reply = waitForMessage ({ AnalyzedInformation::brokenDump, AnalyzedInformation::acknowledge,
                                         AnalyzedInformation::negativeAcknowledge, AnalyzedInformation::unitCommandError },
                                       unitCommandTimeoutMs, -1, onCancelDuringCommand);
    return mapUserUnit (reply.kind);
}

int UserUnitTask::swap (int slotA, int slotB)
{
    return command (SysExMessageBuilder::makeUnitSlotSwap (channel, getFamilyCode(), module, slotA, slotB));
}

int UserUnitTask::clear (int slot)
{
    return command (SysExMessageBuilder::makeUnitSlotClear (channel, getFamilyCode(), module, slot));
}

int UserUnitTask::write (int slot, const juce::MemoryBlock& record)
{
    return command (SysExMessageBuilder::makeUnitDataDump (channel, getFamilyCode(), module, slot,
                                                           static_cast<const juce::uint8*> (record.getData()),
                                                           record.getSize()));
}

} // namespace x40893_midi
