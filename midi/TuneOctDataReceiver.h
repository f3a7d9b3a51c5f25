#pragma once

#include "midi/MidiCommunicationTask.h"
#include "data/TuneOctData.h"

namespace x40893_midi
{

// Asks for one user octave (its note bytes; the texts are left as they are).
class TuneOctDataReceiver : public MidiCommunicationTask
{
public:
    TuneOctDataReceiver (CQRVMidi* midi, int channel);

    // A MidiCommunicationError code; on NoError the reply is in tuneOctData.
    int receive (int octaveNumber);

    x40893_data::TuneOctData tuneOctData;
};

} // namespace x40893_midi
