/*
 * Requests the instrument's global data in one exchange. When the reply maps to code 0, it stores
 * the reply in globalData as a block of globalDataSize bytes.
 */
#include "midi/exchanges/GlobalDataReceiver.h"
#include "midi/protocol/SysExMessageBuilder.h"

namespace x40893_midi
{

GlobalDataReceiver::GlobalDataReceiver (CQRVMidi* m, int ch)
    : MidiCommunicationTask (m, ch)
{
}

int GlobalDataReceiver::receive()
{
    const auto reply = exchange (SysExMessageBuilder::makeGlobalDataRequest (channel, getFamilyCode()),
                                 { AnalyzedInformation::brokenDump, AnalyzedInformation::globalDataDump,
                                   AnalyzedInformation::negativeAcknowledge },
                                 receiveTimeoutMs);

    // Only code 0 stores anything; any other code leaves globalData as it was.
    const int result = mapReceive (reply.kind);
    if (result == 0)
    {
        // Sets the block to globalDataSize bytes. The copy below cuts a longer reply to that size,
        // and a shorter reply overwrites only its own length.
        globalData.setSize ((size_t) SysExMessageBuilder::globalDataSize, true);
        globalData.copyFrom (reply.data.getData(), 0,
                             juce::jmin (reply.data.getSize(), (size_t) SysExMessageBuilder::globalDataSize));
    }
    return result;
}

} // namespace x40893_midi
