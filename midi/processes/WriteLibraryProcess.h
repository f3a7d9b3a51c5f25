#pragma once

#include "midi/communication/TransferProcess.h"
#include "data/LibraryData.h"

namespace x40893_midi
{

// The whole library to the instrument: programs, user scales and octaves, then the favourites,
// which live in the instrument's global data: that block is read back, changed only in the
// favourites and written again, so every other global setting keeps its value.
class WriteLibraryProcess : public TransferProcess
{
public:
    WriteLibraryProcess (const x40893_data::LibraryData* sourceLibrary);

    int run() override;
    juce::String getTitle() override { return translate ("ConnectionWriteLibraryTitle"); }
    bool isCancellable() override    { return true; }

private:
    const x40893_data::LibraryData* source;

    JUCE_DECLARE_NON_COPYABLE (WriteLibraryProcess)
};

} // namespace x40893_midi
