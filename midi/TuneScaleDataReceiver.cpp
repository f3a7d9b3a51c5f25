/*
 * Requests one user scale by number. When the reply is a scale dump, its bytes are copied into
 * tuneScaleData and the hash is recomputed; any other reply becomes an error code.
 */
#include "midi/TuneScaleDataReceiver.h"
#include "midi/SysExMessageBuilder.h"

namespace x40893_midi
{

TuneScaleDataReceiver::TuneScaleDataReceiver (CQRVMidi* m, int ch)
    : MidiCommunicationTask (m, ch)
{
}

int TuneScaleDataReceiver::receive (int scaleNumber)
{
    // Masked to seven bits, as MIDI data bytes carry only 7 bits: 130 becomes 2.
    const int number = scaleNumber & 0x7F;
    const auto reply = exchange (SysExMessageBuilder::makeUserScaleRequest (channel, getFamilyCode(), number),
                                 { AnalyzedInformation::brokenDump, AnalyzedInformation::scaleDump,
                                   AnalyzedInformation::negativeAcknowledge },
                                 receiveTimeoutMs, number);

    const int result = mapReceive (reply.kind);
    if (result == 0)
    {
        // Zeroed first so a short reply leaves zeros rather than old bytes, while jmin keeps a
        // long reply from overrunning binary.
        std::memset (tuneScaleData.binary, 0, sizeof (tuneScaleData.binary));
        std::memcpy (tuneScaleData.binary, reply.data.getData(),
                     juce::jmin (reply.data.getSize(), sizeof (tuneScaleData.binary)));
        // Recomputed from the new bytes so the hash matches them.
        tuneScaleData.updateHash();
    }
    return result;
}

} // namespace x40893_midi
