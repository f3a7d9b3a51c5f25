#pragma once

#include "midi/exchanges/TuningDataReceiver.h"

namespace x40893_midi
{

// Asks for one user scale (its note bytes; the texts are left as they are).
class TuneScaleDataReceiver : public TuningDataReceiver<TuneScaleKind>
{
public:
    using TuningDataReceiver::TuningDataReceiver;

    // A MidiCommunicationError code; on NoError the reply is in tuneScaleData.
    int receive (int scaleNumber) { return receiveInto (scaleNumber, tuneScaleData); }

    x40893_data::TuneScaleData tuneScaleData;
};

} // namespace x40893_midi
