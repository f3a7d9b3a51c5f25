/*
 * Writes one program's binary to the instrument under the given number. It turns the reply kind
 * into an error code through mapWrite.
 */
#include "midi/exchanges/ProgramDataTransmitter.h"
#include "midi/protocol/SysExMessageBuilder.h"

namespace x40893_midi
{

ProgramDataTransmitter::ProgramDataTransmitter (CQRVMidi* m, int ch)
    : MidiCommunicationTask (m, ch)
{
}

int ProgramDataTransmitter::transmit (int programNumber, const x40893_data::ProgramData& program)
{
    // Only program.binary is sent, and the dump builder gets the program number unmasked.
    const auto reply = exchange (SysExMessageBuilder::makeProgramDump (channel, getFamilyCode(), programNumber, program.binary),
                                 { AnalyzedInformation::brokenDump, AnalyzedInformation::acknowledge,
                                   AnalyzedInformation::negativeAcknowledge },
                                 writeTimeoutMs);
    return mapWrite (reply.kind);
}

} // namespace x40893_midi
