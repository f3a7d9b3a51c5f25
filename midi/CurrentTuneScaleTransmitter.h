#pragma once

#include "midi/MidiCommunicationTask.h"
#include "data/TuneScaleData.h"

namespace x40893_midi
{

// Sends a scale as the instrument's current scale (number 7F).
class CurrentTuneScaleTransmitter : public MidiCommunicationTask
{
public:
    CurrentTuneScaleTransmitter (CQRVMidi* midi, int channel);

    // A MidiCommunicationError code: NoError on the acknowledgement.
    int transmit (const x40893_data::TuneScaleData& scale);
};

} // namespace x40893_midi
