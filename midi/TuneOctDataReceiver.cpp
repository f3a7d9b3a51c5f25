/*
 * Requests one user octave by number. When the reply is an octave dump, its bytes are copied into
 * tuneOctData and the hash is recomputed; any other reply becomes an error code.
 */
#include "midi/TuneOctDataReceiver.h"
#include "midi/SysExMessageBuilder.h"

namespace x40893_midi
{

TuneOctDataReceiver::TuneOctDataReceiver (CQRVMidi* m, int ch)
    : MidiCommunicationTask (m, ch)
{
}

int TuneOctDataReceiver::receive (int octaveNumber)
{
    // Masked to seven bits, as MIDI data bytes carry only 7 bits: 130 becomes 2.
    const int number = octaveNumber & 0x7F;
    const auto reply = exchange (SysExMessageBuilder::makeUserOctaveRequest (channel, getFamilyCode(), number),
                                 { AnalyzedInformation::brokenDump, AnalyzedInformation::octaveDump,
                                   AnalyzedInformation::negativeAcknowledge },
                                 receiveTimeoutMs, number);

    const int result = mapReceive (reply.kind);
    if (result == 0)
    {
        // Zeroed first so a short reply leaves zeros rather than old bytes, while jmin keeps a
        // long reply from overrunning binary.
        std::memset (tuneOctData.binary, 0, sizeof (tuneOctData.binary));
        std::memcpy (tuneOctData.binary, reply.data.getData(),
                     juce::jmin (reply.data.getSize(), sizeof (tuneOctData.binary)));
        // Recomputed from the new bytes so the hash matches them.
        tuneOctData.updateHash();
    }
    return result;
}

} // namespace x40893_midi
