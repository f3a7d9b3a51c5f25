/*
 * Writes the global data to the instrument as one dump, built from a fixed-size copy of the
 * caller's block. It reports the instrument's reply as an error code through mapWrite.
 */
#include "midi/exchanges/GlobalDataTransmitter.h"
#include "midi/protocol/SysExMessageBuilder.h"

namespace x40893_midi
{

namespace
{
    // Always 80 bytes: a shorter block is padded with zeros, a longer one cut.
    SysExMessageBuilder::Message makeDump (int channel, int familyCode, const juce::MemoryBlock& globalData)
    {
        juce::uint8 block[SysExMessageBuilder::globalDataSize] = {};
        // The copy length is capped by the buffer size, so an empty block sends all zeros and an
        // oversized one stops at the buffer's end; the caller's block is not changed.
        std::memcpy (block, globalData.getData(), juce::jmin (globalData.getSize(), sizeof (block)));
        return SysExMessageBuilder::makeGlobalDataDump (channel, familyCode, block);
    }
}

GlobalDataTransmitter::GlobalDataTransmitter (CQRVMidi* m, int ch)
    : MidiCommunicationTask (m, ch)
{
}

int GlobalDataTransmitter::transmit (const juce::MemoryBlock& globalData)
{
    // The exchange accepts only the three listed reply kinds and has writeTimeoutMs as its time
    // limit.
    const auto reply = exchange (makeDump (channel, getFamilyCode(), globalData),
                                 { AnalyzedInformation::brokenDump, AnalyzedInformation::acknowledge,
                                   AnalyzedInformation::negativeAcknowledge },
                                 writeTimeoutMs);
    return mapWrite (reply.kind);
}

} // namespace x40893_midi
