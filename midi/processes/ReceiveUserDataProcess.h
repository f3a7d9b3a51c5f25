#pragma once

#include "midi/processes/UserDataTransferProcess.h"

namespace x40893_midi
{

// Asks the instrument what each of its 48 user-unit slots holds (oscillators, modulation,
// delay and reverb effects, in that order). Only the first 32 header bytes of a unit come
// back, so every slot of the target ends OnDevice or Empty with its own position as slotIndex.
// The target holds what arrived so far when the run fails; the caller commits it only on success.
class ReceiveUserDataProcess : public UserDataTransferProcess
{
public:
    explicit ReceiveUserDataProcess (x40893_data::UserData* targetUserData);

    int run() override;
    juce::String getTitle() override { return translate ("ConnectionReceiveUserDataTitle"); }
    bool isCancellable() override    { return true; }

private:
    template <typename Module>
    int receiveModule (CQRVMidi* midi, int channel);

    x40893_data::UserData* target;

    JUCE_DECLARE_NON_COPYABLE (ReceiveUserDataProcess)
};

} // namespace x40893_midi
