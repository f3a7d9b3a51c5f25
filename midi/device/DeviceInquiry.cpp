/*
 * Runs one identity exchange on channel 0. From a reply of at least 15 bytes it checks the maker
 * and family and takes the device channel.
 */
#include "midi/device/DeviceInquiry.h"
#include "midi/communication/MidiCommunicationError.h"
#include "midi/protocol/SysExMessageBuilder.h"

namespace x40893_midi
{

DeviceInquiry::DeviceInquiry (CQRVMidi* m)
    : MidiCommunicationTask (m, 0)
{
}

int DeviceInquiry::inquire()
{
    const auto reply = exchange (SysExMessageBuilder::identityInquiry(),
                                 { AnalyzedInformation::identityReply }, identityTimeoutMs);

    if (reply.kind != AnalyzedInformation::identityReply || reply.data.getSize() < 15)
        return ErrorTimeout;

    const auto* b = static_cast<const juce::uint8*> (reply.data.getData());
    // The family code is read low byte first: b[6]=0x34 and b[7]=0x01 give 0x0134.
    if (b[5] != SysExMessageBuilder::makerId || (b[6] | (b[7] << 8)) != getFamilyCode())
        return ErrorTargetDevice;

    // Only the low four bits are kept: 0x13 gives channel 3.
    channel = b[2] & 0x0F;
    return NoError;
}

} // namespace x40893_midi
