#pragma once

#include "midi/communication/MidiCommunicationTask.h"
#include "midi/communication/TransferKinds.h"

#include <cstring>

namespace x40893_midi
{
// Asks for one user scale or octave (Kind says which): its note bytes; the texts are left as
// they are.
template <typename Kind>
class TuningDataReceiver : public MidiCommunicationTask
{
public:
    using Tuning = typename Kind::Value;

    TuningDataReceiver (CQRVMidi* m, int ch) : MidiCommunicationTask (m, ch) {}

    // A MidiCommunicationError code; on NoError target holds the reply's notes (a short reply
    // padded with zeros) and their MD5 text.
    int receiveInto (int tuningNumber, Tuning& target)
    {
        const int number = tuningNumber & 0x7F;
        const auto reply = exchange (Kind::makeRequest (channel, getFamilyCode(), number),
                                     { AnalyzedInformation::brokenDump, Kind::dumpKind,
                                       AnalyzedInformation::negativeAcknowledge },
                                     receiveTimeoutMs, number);

        const int result = mapReceive (reply.kind);
        if (result == 0)
        {
            std::memset (target.binary, 0, sizeof (target.binary));
            std::memcpy (target.binary, reply.data.getData(), juce::jmin (reply.data.getSize(), sizeof (target.binary)));
            target.updateHash();
        }
        return result;
    }
};
} // namespace x40893_midi
