#pragma once

#include "midi/communication/TransferProcess.h"
#include "data/LibraryData.h"

namespace x40893_midi
{

// The whole library from the instrument into a library the caller owns: programs 0 to 499,
// the favourites from the global data, then the user scales and octaves. The target holds what
// arrived so far when the run fails or is cancelled; the caller commits it only on success.
class ReceiveLibraryProcess : public TransferProcess
{
public:
    ReceiveLibraryProcess (x40893_data::LibraryData* targetLibrary);

    int run() override;
    juce::String getTitle() override { return translate ("ConnectionReceiveLibraryTitle"); }
    bool isCancellable() override    { return true; }

private:
    x40893_data::LibraryData* target;

    JUCE_DECLARE_NON_COPYABLE (ReceiveLibraryProcess)
};

} // namespace x40893_midi
