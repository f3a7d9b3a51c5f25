/*
 * Requests one program by number. When the reply maps to code 0, it copies the reply's bytes into
 * programData.binary and refreshes that object's hash; fields outside binary keep their earlier
 * values.
 */
#include "midi/exchanges/ProgramDataReceiver.h"
#include "midi/protocol/SysExMessageBuilder.h"

namespace x40893_midi
{

ProgramDataReceiver::ProgramDataReceiver (CQRVMidi* m, int ch)
    : MidiCommunicationTask (m, ch)
{
}

int ProgramDataReceiver::receive (int programNumber)
{
    // The request builder gets the number as given, while the exchange gets it masked to 14 bits;
    // for example, 16385 becomes 1.
    const auto reply = exchange (SysExMessageBuilder::makeProgramRequest (channel, getFamilyCode(), programNumber),
                                 { AnalyzedInformation::brokenDump, AnalyzedInformation::programDump,
                                   AnalyzedInformation::negativeAcknowledge },
                                 receiveTimeoutMs, programNumber & 0x3FFF);

    const int result = mapReceive (reply.kind);
    if (result == 0)
    {
        // Clearing first means a short reply leaves zeros after its bytes, not the previous
        // program's.
        std::memset (programData.binary, 0, sizeof (programData.binary));
        std::memcpy (programData.binary, reply.data.getData(),
                     juce::jmin (reply.data.getSize(), sizeof (programData.binary)));
        // The hash is recomputed after the copy, so it matches the new bytes.
        programData.updateHash();
    }
    return result;
}

} // namespace x40893_midi
