#pragma once

#include "midi/communication/TransferProcess.h"
#include "data/LibraryData.h"
#include <vector>

namespace x40893_midi
{

// Chosen programs from the instrument, in the order given, into the same places of a
// library the caller owns. A number given twice is asked for twice.
class ReceiveSelectedProgramProcess : public TransferProcess
{
public:
    ReceiveSelectedProgramProcess (const std::vector<int>* numbers, x40893_data::LibraryData* targetLibrary);

    int run() override;
    juce::String getTitle() override { return translate ("ConnectionReceiveSelectedProgramTitle"); }
    bool isCancellable() override    { return true; }

private:
    const std::vector<int>* programNumbers;
    x40893_data::LibraryData* target;

    JUCE_DECLARE_NON_COPYABLE (ReceiveSelectedProgramProcess)
};

} // namespace x40893_midi
