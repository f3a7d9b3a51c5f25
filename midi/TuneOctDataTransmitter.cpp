/*
 * Sends an octave dump for a numbered user octave slot and waits for the reply within the write
 * timeout. mapWrite turns the reply kind into an error code: an acknowledgement, a negative
 * acknowledgement or a broken dump.
 */
#include "midi/TuneOctDataTransmitter.h"
#include "midi/SysExMessageBuilder.h"

namespace x40893_midi
{

TuneOctDataTransmitter::TuneOctDataTransmitter (CQRVMidi* m, int ch)
    : MidiCommunicationTask (m, ch)
{
}

int TuneOctDataTransmitter::transmit (int octaveNumber, const x40893_data::TuneOctData& octave)
{
    // The slot number is masked to 7 bits to fit a MIDI data byte: 130 becomes 2.
    const auto reply = exchange (SysExMessageBuilder::makeOctaveDump (channel, getFamilyCode(), octaveNumber & 0x7F, octave.binary),
                                 { AnalyzedInformation::brokenDump, AnalyzedInformation::acknowledge,
                                   AnalyzedInformation::negativeAcknowledge },
                                 writeTimeoutMs);
    return mapWrite (reply.kind);
}

} // namespace x40893_midi
