#pragma once

#include "midi/TransferProcess.h"
#include "data/TuneScaleData.h"

namespace x40893_midi
{

// User scale n (0 to 5) from the instrument. The target changes only when the whole run
// succeeds: its note bytes and MD5 text, never its texts.
class ReceiveTuneScaleProcess : public TransferProcess
{
public:
    ReceiveTuneScaleProcess (int number, x40893_data::TuneScaleData* targetScale);

    int run() override;
    juce::String getTitle() override { return translate ("ConnectionReceiveTuneScaleTitle"); }
    bool isCancellable() override    { return false; }

private:
    int scaleNumber;
    x40893_data::TuneScaleData* target;

    JUCE_DECLARE_NON_COPYABLE (ReceiveTuneScaleProcess)
};

} // namespace x40893_midi
