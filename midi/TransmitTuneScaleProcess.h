#pragma once

#include "midi/TransferProcess.h"
#include "data/TuneScaleData.h"

namespace x40893_midi
{

// Writes one user scale into user scale slot n (0 to 5) of the instrument.
class TransmitTuneScaleProcess : public TransferProcess
{
public:
    TransmitTuneScaleProcess (int number, const x40893_data::TuneScaleData* sourceScale);

    int run() override;
    juce::String getTitle() override { return translate ("ConnectionWriteTuneScaleTitle"); }
    bool isCancellable() override    { return false; }

private:
    int scaleNumber;
    const x40893_data::TuneScaleData* source;

    JUCE_DECLARE_NON_COPYABLE (TransmitTuneScaleProcess)
};

} // namespace x40893_midi
