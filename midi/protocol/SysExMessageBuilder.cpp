/*
 * Builds outgoing System Exclusive messages as byte vectors. header gives every device message the
 * same seven-byte start, and each make function appends its number bytes, each masked to 7 bits,
 * then F7. Programs, global data and unit records are seven-bit packed by packedDump. Scale and
 * octave tables go byte for byte with bit 7 cleared by maskedDump. The identity inquiry is a fixed
 * universal message.
 */
#include "midi/protocol/SysExMessageBuilder.h"
#include "midi/protocol/SysExCodec.h"

namespace x40893_midi
{

namespace
{
    using Message = SysExMessageBuilder::Message;

    constexpr juce::uint8 sysExEnd = 0xF7;

    // Appends F7 to a message taken by value, so callers move their message in and get it back
    // closed.
    Message withEnd (Message m)
    {
        m.push_back (sysExEnd);
        return m;
    }

    // A dump: header, number bytes, the packed payload, F7, in a buffer of its full length.
    Message packedDump (Message head, const juce::uint8* payload, int payloadSize)
    {
        // The buffer gets its full length at once, zero-filled; encodeSevenBit writes exactly the
        // packed size, so the last byte is left for F7. With a 7-byte header and 10 payload bytes:
        // 7 + 12 + 1 = 20 bytes.
        const auto start = head.size();
        head.resize (start + (size_t) sevenBitPackedSize (payloadSize) + 1, 0);
        encodeSevenBit (head.data() + start, payload, payloadSize);
        head.back() = sysExEnd;
        return head;
    }

    Message maskedDump (Message head, const juce::uint8* notes, int size)
    {
        for (int i = 0; i < size; ++i)
            head.push_back ((juce::uint8) (notes[i] & 0x7F));
        return withEnd (std::move (head));
    }
}

Message SysExMessageBuilder::header (int channel, int familyCode, juce::uint8 function)
{
    // Byte 2 is 0x30 with the channel in its low nibble, and channel 17 wraps to 1. The family
    // code is split into two 7-bit bytes, high first. Byte 6 is the function.
    return { 0xF0, makerId, (juce::uint8) (0x30 | (channel & 0x0F)), 0x00,
             (juce::uint8) ((familyCode >> 8) & 0x7F), (juce::uint8) (familyCode & 0x7F), function };
}

Message SysExMessageBuilder::identityInquiry()
{
    // The universal identity request, where device ID 7F addresses every device.
    return { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
}

Message SysExMessageBuilder::makeGlobalDataRequest (int channel, int familyCode)
{
    return withEnd (header (channel, familyCode, globalDataRequest));
}

Message SysExMessageBuilder::makeUserScaleRequest (int channel, int familyCode, int number)
{
    auto m = header (channel, familyCode, userScaleRequest);
    m.push_back ((juce::uint8) (number & 0x7F));
    return withEnd (std::move (m));
}

Message SysExMessageBuilder::makeUserOctaveRequest (int channel, int familyCode, int number)
{
    auto m = header (channel, familyCode, userOctaveRequest);
    m.push_back ((juce::uint8) (number & 0x7F));
    return withEnd (std::move (m));
}

Message SysExMessageBuilder::makeProgramRequest (int channel, int familyCode, int number)
{
    // Two number bytes, low 7 bits first, the order in which AnalyzedInformation reads a program
    // dump's number: 133 goes out as 05 01, and numbers from 16384 up lose their high bits.
    auto m = header (channel, familyCode, programRequest);
    m.push_back ((juce::uint8) (number & 0x7F));
    m.push_back ((juce::uint8) ((number >> 7) & 0x7F));
    return withEnd (std::move (m));
}

Message SysExMessageBuilder::makeUnitSlotStatusRequest (int channel, int familyCode, int module, int slot)
{
    auto m = header (channel, familyCode, unitSlotStatusRequest);
    m.push_back ((juce::uint8) (module & 0x7F));
    m.push_back ((juce::uint8) (slot & 0x7F));
    return withEnd (std::move (m));
}

Message SysExMessageBuilder::makeUnitSlotClear (int channel, int familyCode, int module, int slot)
{
    auto m = header (channel, familyCode, unitSlotClear);
    m.push_back ((juce::uint8) (module & 0x7F));
    // Masked like every other number: a byte above 7F would read as a status byte and cut the message.
    m.push_back ((juce::uint8) (slot & 0x7F));
    return withEnd (std::move (m));
}

Message SysExMessageBuilder::makeUnitSlotSwap (int channel, int familyCode, int module, int slotA, int slotB)
{
    auto m = header (channel, familyCode, unitSlotSwap);
    m.push_back ((juce::uint8) (module & 0x7F));
    m.push_back ((juce::uint8) (slotA & 0x7F));
    m.push_back ((juce::uint8) (slotB & 0x7F));
    return withEnd (std::move (m));
}

Message SysExMessageBuilder::makeCurrentProgramDump (int channel, int familyCode, const juce::uint8* program1024)
{
    return packedDump (header (channel, familyCode, currentProgramDump), program1024, programSize);
}

Message SysExMessageBuilder::makeProgramDump (int channel, int familyCode, int number, const juce::uint8* program1024)
{
    auto m = header (channel, familyCode, programDump);
    m.push_back ((juce::uint8) (number & 0x7F));
    m.push_back ((juce::uint8) ((number >> 7) & 0x7F));
    return packedDump (std::move (m), program1024, programSize);
}

Message SysExMessageBuilder::makeScaleDump (int channel, int familyCode, int number, const juce::uint8* notes384)
{
    auto m = header (channel, familyCode, scaleDump);
    m.push_back ((juce::uint8) (number & 0x7F));
    return maskedDump (std::move (m), notes384, scaleSize);
}

Message SysExMessageBuilder::makeOctaveDump (int channel, int familyCode, int number, const juce::uint8* notes36)
{
    auto m = header (channel, familyCode, octaveDump);
    m.push_back ((juce::uint8) (number & 0x7F));
    return maskedDump (std::move (m), notes36, octaveSize);
}

Message SysExMessageBuilder::makeGlobalDataDump (int channel, int familyCode, const juce::uint8* global80)
{
    return packedDump (header (channel, familyCode, globalDataDump), global80, globalDataSize);
}

Message SysExMessageBuilder::makeUnitDataDump (int channel, int familyCode, int module, int slot,
                                               const juce::uint8* record, size_t recordSize)
{
    // The payload is an 8-byte prefix followed by the record. The first four bytes hold recordSize
    // low byte first and the other four stay zero, so a 300-byte record gives 2C 01 00 00. The
    // resulting 308 bytes pack into 352.
    std::vector<juce::uint8> payload (recordSize + 8, 0);
    const auto n = (juce::uint32) recordSize;
    for (int i = 0; i < 4; ++i)
        payload[(size_t) i] = (juce::uint8) (n >> (8 * i));
    // memcpy is skipped for an empty record, so record is not read in that case.
    if (recordSize > 0)
        std::memcpy (payload.data() + 8, record, recordSize);

    auto m = header (channel, familyCode, unitDataDump);
    m.push_back ((juce::uint8) (module & 0x7F));
    m.push_back ((juce::uint8) (slot & 0x7F));
    return packedDump (std::move (m), payload.data(), (int) payload.size());
}

} // namespace x40893_midi
