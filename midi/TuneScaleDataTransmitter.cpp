/*
 * Sends a scale dump for a numbered user scale slot and waits for the reply within the write
 * timeout. mapWrite turns the reply kind into an error code: an acknowledgement, a negative
 * acknowledgement or a broken dump.
 */
#include "midi/TuneScaleDataTransmitter.h"
#include "midi/SysExMessageBuilder.h"

namespace x40893_midi
{

TuneScaleDataTransmitter::TuneScaleDataTransmitter (CQRVMidi* m, int ch)
    : MidiCommunicationTask (m, ch)
{
}

int TuneScaleDataTransmitter::transmit (int scaleNumber, const x40893_data::TuneScaleData& scale)
{
    // The slot number is masked to 7 bits to fit a MIDI data byte: 130 becomes 2.
    const auto reply = exchange (SysExMessageBuilder::makeScaleDump (channel, getFamilyCode(), scaleNumber & 0x7F, scale.binary),
                                 { AnalyzedInformation::brokenDump, AnalyzedInformation::acknowledge,
                                   AnalyzedInformation::negativeAcknowledge },
                                 writeTimeoutMs);
    return mapWrite (reply.kind);
}

} // namespace x40893_midi
