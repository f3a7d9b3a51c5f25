/*
 * Sends a program as the current sound in one request-and-reply exchange and turns the reply into
 * an error code.
 */
#include "midi/CurrentProgramTransmitter.h"
#include "midi/SysExMessageBuilder.h"

namespace x40893_midi
{

CurrentProgramTransmitter::CurrentProgramTransmitter (CQRVMidi* m, int ch)
    : MidiCommunicationTask (m, ch)
{
}

int CurrentProgramTransmitter::transmit (const x40893_data::ProgramData& program)
{
    // Waits up to currentDumpTimeoutMs for a broken-dump, acknowledge or negative-acknowledge
    // reply; mapWrite then converts the reply's kind.
    const auto reply = exchange (SysExMessageBuilder::makeCurrentProgramDump (channel, getFamilyCode(), program.binary),
                                 { AnalyzedInformation::brokenDump, AnalyzedInformation::acknowledge,
                                   AnalyzedInformation::negativeAcknowledge },
                                 currentDumpTimeoutMs);
    return mapWrite (reply.kind);
}

} // namespace x40893_midi
