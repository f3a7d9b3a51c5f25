/*
 * Classifies one received System Exclusive message. analyze accepts a device message only when it
 * has the maker ID, 0x3n in byte 2 for any channel n, and the expected family code in bytes 4 and
 * 5; apart from that it accepts only a universal identity reply. classifyDeviceMessage picks the
 * kind from the function byte, and for a dump it checks the full length before it reads any number
 * or payload. Anything unrecognised gets the default: kind none, number 0, empty data.
 */
#include "midi/protocol/AnalyzedInformation.h"
#include "midi/protocol/SysExCodec.h"
#include "midi/protocol/SysExMessageBuilder.h"

namespace x40893_midi
{

namespace
{
    using B = SysExMessageBuilder;

    // Decodes the seven-bit packed bytes from offset into size bytes; the caller's length check
    // makes sure sevenBitPackedSize (size) bytes are there.
    juce::MemoryBlock unpacked (const juce::uint8* bytes, int offset, int size)
    {
        juce::MemoryBlock block ((size_t) size, true);
        decodeSevenBit (static_cast<juce::uint8*> (block.getData()), size, bytes + offset);
        return block;
    }

    // Copies size bytes as they stand, only clearing bit 7 of each: scale and octave tables travel
    // unpacked.
    juce::MemoryBlock masked (const juce::uint8* bytes, int offset, int size)
    {
        juce::MemoryBlock block ((size_t) size, true);
        auto* out = static_cast<juce::uint8*> (block.getData());
        for (int i = 0; i < size; ++i)
            out[i] = (juce::uint8) (bytes[offset + i] & 0x7F);
        return block;
    }

    AnalyzedInformation classifyDeviceMessage (const juce::uint8* b, size_t length)
    {
        using K = AnalyzedInformation::Kind;
        const int function = b[6] & 0x7F;

        // A dump is only read once its whole layout, the closing F7 included, is there.
        switch (function)
        {
            case 0x10: return { K::function10, 0, {} };
            case 0x1C: return { K::programRequest, 0, {} };
            case 0x0E: return { K::globalDataRequest, 0, {} };
            case 0x47: return { K::function47, 0, {} };
            case 0x48: return { K::function48, 0, {} };
            case 0x4A: return { K::unitDataDump, 0, {} };
            case 0x26: return { K::function26, 0, {} };
            case 0x23: return { K::acknowledge, 0, {} };
            case 0x24: return { K::negativeAcknowledge, 0, {} };

            // b[7] exists because analyze passes only messages of 8 bytes or more; a number above
            // 5 turns the request into none.
            case 0x14: return { b[7] <= 5 ? K::scaleRequest : K::none, 0, {} };
            case 0x15: return { b[7] <= 5 ? K::octaveRequest : K::none, 0, {} };

            case B::currentProgramDump:
                if (length < (size_t) B::currentProgramDumpLength)
                    return { K::brokenDump, 0, {} };
                return { K::currentProgramDump, 0, unpacked (b, 7, B::programSize) };

            case B::programDump:
                if (length < (size_t) B::programDumpLength)
                    return { K::brokenDump, 0, {} };
                // Program number from two 7-bit bytes, low byte first: b[7] 0x05 and b[8] 0x01
                // give 5 + 128 = 133.
                return { K::programDump, b[7] | (b[8] << 7), unpacked (b, 9, B::programSize) };

            case B::globalDataDump:
                if (length < (size_t) B::globalDataDumpLength)
                    return { K::brokenDump, 0, {} };
                return { K::globalDataDump, 0, unpacked (b, 7, B::globalDataSize) };

            case B::scaleDump:
                if (length < (size_t) B::scaleDumpLength)
                    return { K::brokenDump, 0, {} };
                return { K::scaleDump, b[7], masked (b, 8, B::scaleSize) };

            case B::octaveDump:
                if (length < (size_t) B::octaveDumpLength)
                    return { K::brokenDump, 0, {} };
                return { K::octaveDump, b[7], masked (b, 8, B::octaveSize) };

            case B::unitSlotStatus:
            {
                // Ten bytes hold the header, module, slot and F7 with no unit header, which yields
                // a zero-filled block; from 48 bytes the header is unpacked from byte 10; lengths
                // in between are broken. Module 2, slot 3 gives number 0x203.
                if (length == 10)
                    return { K::unitSlotStatus, (b[7] << 8) | b[8], juce::MemoryBlock ((size_t) B::unitHeaderHeadSize, true) };
                if (length >= 48)
                    return { K::unitSlotStatus, (b[7] << 8) | b[8], unpacked (b, 10, B::unitHeaderHeadSize) };
                return { K::brokenDump, 0, {} };
            }

            default:
                break;
        }

        // Function codes 0x27 to 0x2F that did not match above all mean a unit command error.
        if (function >= 0x27 && function <= 0x2F)
            return { K::unitCommandError, 0, {} };

        return {};
    }
}

AnalyzedInformation::AnalyzedInformation (int k, int n, juce::MemoryBlock d)
    : kind (k), number (n), data (std::move (d))
{
}

const AnalyzedInformation& AnalyzedInformation::timeoutResult()
{
    // Built once on first use and shared by every caller: kind none, number 0, empty data.
    static const AnalyzedInformation result;
    return result;
}

bool AnalyzedInformation::carriesNumber (int k) noexcept
{
    return k == programDump || k == scaleDump || k == octaveDump || k == unitSlotStatus;
}

AnalyzedInformation AnalyzedInformation::analyze (const juce::uint8* b, size_t length, int familyCode)
{
    if (b == nullptr || length < 2)
        return {};

    if (b[1] == B::makerId)
    {
        if (length < 8 || (b[2] & 0xF0) != 0x30 || ((b[4] << 8) | b[5]) != familyCode)
            return {};
        return classifyDeviceMessage (b, length);
    }

    if (b[1] == 0x7E)
    {
        // A universal non-real-time identity reply (sub-IDs 06 02) of exactly 15 bytes is kept
        // whole, F0 and F7 included.
        if (length == 15 && b[3] == 0x06 && b[4] == 0x02)
            return { identityReply, 0, juce::MemoryBlock (b, length) };
        return {};
    }

    return {};
}

} // namespace x40893_midi
