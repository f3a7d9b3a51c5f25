#pragma once

#include "midi/TransferProcess.h"
#include "data/TuneOctData.h"

namespace x40893_midi
{

// Writes one user octave into user octave slot n (0 to 5) of the instrument.
class TransmitTuneOctProcess : public TransferProcess
{
public:
    TransmitTuneOctProcess (int number, const x40893_data::TuneOctData* sourceOctave);

    int run() override;
    juce::String getTitle() override { return translate ("ConnectionWriteTuneOctTitle"); }
    bool isCancellable() override    { return false; }

private:
    int octaveNumber;
    const x40893_data::TuneOctData* source;

    JUCE_DECLARE_NON_COPYABLE (TransmitTuneOctProcess)
};

} // namespace x40893_midi
