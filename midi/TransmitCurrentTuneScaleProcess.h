#pragma once

#include "midi/TransferProcess.h"
#include "data/TuneScaleData.h"

namespace x40893_midi
{

// A scale as the instrument's current scale, so the tuning being edited sounds at once;
// run by the background scale sender on its own copy.
class TransmitCurrentTuneScaleProcess : public TransferProcess
{
public:
    TransmitCurrentTuneScaleProcess (const x40893_data::TuneScaleData* scaleToSend);

    int run() override;
    juce::String getTitle() override { return translate ("ConnectionTransmitCurrentTuneScaleTitle"); }
    bool isCancellable() override    { return false; }

private:
    const x40893_data::TuneScaleData* scale;

    JUCE_DECLARE_NON_COPYABLE (TransmitCurrentTuneScaleProcess)
};

} // namespace x40893_midi
