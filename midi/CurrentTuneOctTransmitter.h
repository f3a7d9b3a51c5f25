#pragma once

#include "midi/MidiCommunicationTask.h"
#include "data/TuneOctData.h"

namespace x40893_midi
{

// Sends an octave as the instrument's current octave (number 7F).
class CurrentTuneOctTransmitter : public MidiCommunicationTask
{
public:
    CurrentTuneOctTransmitter (CQRVMidi* midi, int channel);

    // A MidiCommunicationError code: NoError on the acknowledgement.
    int transmit (const x40893_data::TuneOctData& octave);
};

} // namespace x40893_midi
