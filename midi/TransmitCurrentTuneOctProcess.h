#pragma once

#include "midi/TransferProcess.h"
#include "data/TuneOctData.h"

namespace x40893_midi
{

// An octave as the instrument's current octave, so the tuning being edited sounds at once;
// run by the background octave sender on its own copy.
class TransmitCurrentTuneOctProcess : public TransferProcess
{
public:
    TransmitCurrentTuneOctProcess (const x40893_data::TuneOctData* octaveToSend);

    int run() override;
    juce::String getTitle() override { return translate ("ConnectionTransmitCurrentTuneOctTitle"); }
    bool isCancellable() override    { return false; }

private:
    const x40893_data::TuneOctData* octave;

    JUCE_DECLARE_NON_COPYABLE (TransmitCurrentTuneOctProcess)
};

} // namespace x40893_midi
