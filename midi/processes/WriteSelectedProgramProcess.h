#pragma once

#include "midi/communication/TransferProcess.h"
#include "data/LibraryData.h"
#include <vector>

namespace x40893_midi
{

// Chosen programs to the same places of the instrument, in the order given.
class WriteSelectedProgramProcess : public TransferProcess
{
public:
    WriteSelectedProgramProcess (const std::vector<int>* numbers, const x40893_data::LibraryData* sourceLibrary);

    int run() override;
    juce::String getTitle() override { return translate ("ConnectionWriteSelectedProgramTitle"); }
    bool isCancellable() override    { return true; }

private:
    const std::vector<int>* programNumbers;
    const x40893_data::LibraryData* source;

    JUCE_DECLARE_NON_COPYABLE (WriteSelectedProgramProcess)
};

} // namespace x40893_midi
