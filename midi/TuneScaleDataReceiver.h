#pragma once

#include "midi/MidiCommunicationTask.h"
#include "data/TuneScaleData.h"

namespace x40893_midi
{

// Asks for one user scale (its note bytes; the texts are left as they are).
class TuneScaleDataReceiver : public MidiCommunicationTask
{
public:
    TuneScaleDataReceiver (CQRVMidi* midi, int channel);

    // A MidiCommunicationError code; on NoError the reply is in tuneScaleData.
    int receive (int scaleNumber);

    x40893_data::TuneScaleData tuneScaleData;
};

} // namespace x40893_midi
