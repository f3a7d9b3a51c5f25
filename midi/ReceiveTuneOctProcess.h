#pragma once

#include "midi/TransferProcess.h"
#include "data/TuneOctData.h"

namespace x40893_midi
{

// User octave n (0 to 5) from the instrument. The target changes only when the whole run
// succeeds: its note bytes and MD5 text, never its texts.
class ReceiveTuneOctProcess : public TransferProcess
{
public:
    ReceiveTuneOctProcess (int number, x40893_data::TuneOctData* targetOctave);

    int run() override;
    juce::String getTitle() override { return translate ("ConnectionReceiveTuneOctTitle"); }
    bool isCancellable() override    { return false; }

private:
    int octaveNumber;
    x40893_data::TuneOctData* target;

    JUCE_DECLARE_NON_COPYABLE (ReceiveTuneOctProcess)
};

} // namespace x40893_midi
