#pragma once

#include "midi/communication/MidiCommunicationTask.h"
#include "midi/communication/TransferKinds.h"

namespace x40893_midi
{
// Writes one user scale or octave slot of the instrument (Kind says which).
template <typename Kind>
class TuningDataTransmitter : public MidiCommunicationTask
{
public:
    TuningDataTransmitter (CQRVMidi* m, int ch) : MidiCommunicationTask (m, ch) {}

    // A MidiCommunicationError code: NoError on the acknowledgement.
    int transmit (int tuningNumber, const typename Kind::Value& tuning)
    {
        const auto reply = exchange (Kind::makeDump (channel, getFamilyCode(), tuningNumber & 0x7F, tuning.binary),
                                     { AnalyzedInformation::brokenDump, AnalyzedInformation::acknowledge,
                                       AnalyzedInformation::negativeAcknowledge },
                                     writeTimeoutMs);
        return mapWrite (reply.kind);
    }
};
} // namespace x40893_midi
