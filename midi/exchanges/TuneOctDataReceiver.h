#pragma once

#include "midi/exchanges/TuningDataReceiver.h"

namespace x40893_midi
{

// Asks for one user octave (its note bytes; the texts are left as they are).
class TuneOctDataReceiver : public TuningDataReceiver<TuneOctKind>
{
public:
    using TuningDataReceiver::TuningDataReceiver;

    // A MidiCommunicationError code; on NoError the reply is in tuneOctData.
    int receive (int octaveNumber) { return receiveInto (octaveNumber, tuneOctData); }

    x40893_data::TuneOctData tuneOctData;
};

} // namespace x40893_midi
