#pragma once

#include "midi/MidiCommunicationTask.h"
#include "data/TuneOctData.h"

namespace x40893_midi
{

// Writes one user octave of the instrument.
class TuneOctDataTransmitter : public MidiCommunicationTask
{
public:
    TuneOctDataTransmitter (CQRVMidi* midi, int channel);

    // A MidiCommunicationError code: NoError on the acknowledgement.
    int transmit (int octaveNumber, const x40893_data::TuneOctData& octave);
};

} // namespace x40893_midi
