#pragma once

#include "midi/communication/MidiCommunicationTask.h"
#include "midi/communication/TransferKinds.h"

namespace x40893_midi
{
// Sends one value as the instrument's current program, scale or octave (Kind says which) and
// waits for its acknowledgement.
template <typename Kind>
class CurrentValueDumpTransmitter : public MidiCommunicationTask
{
public:
    CurrentValueDumpTransmitter (CQRVMidi* m, int ch) : MidiCommunicationTask (m, ch) {}

    // A MidiCommunicationError code: NoError on the acknowledgement.
    int transmit (const typename Kind::Value& value)
    {
        const auto reply = exchange (Kind::makeCurrentDump (channel, getFamilyCode(), value),
                                     { AnalyzedInformation::brokenDump, AnalyzedInformation::acknowledge,
                                       AnalyzedInformation::negativeAcknowledge },
                                     currentDumpTimeoutMs);
        return mapWrite (reply.kind);
    }
};
} // namespace x40893_midi
