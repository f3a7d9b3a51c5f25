/*
 * Sends a scale to the instrument's current-tuning slot in one exchange and reports the reply as
 * an error code.
 */
#include "midi/CurrentTuneScaleTransmitter.h"
#include "midi/SysExMessageBuilder.h"

namespace x40893_midi
{

CurrentTuneScaleTransmitter::CurrentTuneScaleTransmitter (CQRVMidi* m, int ch)
    : MidiCommunicationTask (m, ch)
{
}

int CurrentTuneScaleTransmitter::transmit (const x40893_data::TuneScaleData& scale)
{
    const auto reply = exchange (SysExMessageBuilder::makeScaleDump (channel, getFamilyCode(), SysExMessageBuilder::currentTuningNumber, scale.binary),
                                 { AnalyzedInformation::brokenDump, AnalyzedInformation::acknowledge,
                                   AnalyzedInformation::negativeAcknowledge },
                                 currentDumpTimeoutMs);
    // mapWrite turns the kind of the reply that ended the wait into the MidiCommunicationError
    // code; the wait is bounded by currentDumpTimeoutMs.
    return mapWrite (reply.kind);
}

} // namespace x40893_midi
