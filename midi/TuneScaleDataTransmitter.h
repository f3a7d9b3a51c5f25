#pragma once

#include "midi/MidiCommunicationTask.h"
#include "data/TuneScaleData.h"

namespace x40893_midi
{

// Writes one user scale of the instrument.
class TuneScaleDataTransmitter : public MidiCommunicationTask
{
public:
    TuneScaleDataTransmitter (CQRVMidi* midi, int channel);

    // A MidiCommunicationError code: NoError on the acknowledgement.
    int transmit (int scaleNumber, const x40893_data::TuneScaleData& scale);
};

} // namespace x40893_midi
