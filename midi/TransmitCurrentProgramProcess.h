#pragma once

#include "midi/TransferProcess.h"
#include "data/ProgramData.h"

namespace x40893_midi
{

// One program as the instrument's current sound; run by the background program sender. A send
// under way is never cut short, so the run does not look at the exit request.
class TransmitCurrentProgramProcess : public TransferProcess
{
public:
    TransmitCurrentProgramProcess (const x40893_data::ProgramData* programToSend);

    int run() override;
    juce::String getTitle() override { return translate ("ConnectionTransmitCurrentProgramTitle"); }
    bool isCancellable() override    { return false; }

private:
    const x40893_data::ProgramData* program;

    JUCE_DECLARE_NON_COPYABLE (TransmitCurrentProgramProcess)
};

} // namespace x40893_midi
