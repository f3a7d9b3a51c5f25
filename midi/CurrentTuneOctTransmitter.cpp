/*
 * Sends an octave to the instrument's current-tuning slot in one exchange and turns the reply into
 * an error code.
 */
#include "midi/CurrentTuneOctTransmitter.h"
#include "midi/SysExMessageBuilder.h"

namespace x40893_midi
{

CurrentTuneOctTransmitter::CurrentTuneOctTransmitter (CQRVMidi* m, int ch)
    : MidiCommunicationTask (m, ch)
{
}

int CurrentTuneOctTransmitter::transmit (const x40893_data::TuneOctData& octave)
{
    // Targets currentTuningNumber rather than a numbered slot, and waits for one of the three
    // reply kinds or for currentDumpTimeoutMs.
    const auto reply = exchange (SysExMessageBuilder::makeOctaveDump (channel, getFamilyCode(), SysExMessageBuilder::currentTuningNumber, octave.binary),
                                 { AnalyzedInformation::brokenDump, AnalyzedInformation::acknowledge,
                                   AnalyzedInformation::negativeAcknowledge },
                                 currentDumpTimeoutMs);
    return mapWrite (reply.kind);
}

} // namespace x40893_midi
