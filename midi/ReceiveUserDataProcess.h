#pragma once

#include "midi/TransferProcess.h"
#include "data/UserData.h"

namespace x40893_midi
{

// Asks the instrument what each of its 48 user-unit slots holds (oscillators, modulation,
// delay and reverb effects, in that order). Only the first 32 header bytes of a unit come
// back, so every slot of the target ends OnDevice or Empty with its own position as slotIndex.
// The target holds what arrived so far when the run fails; the caller commits it only on success.
class ReceiveUserDataProcess : public TransferProcess
{
public:
    static constexpr int totalSlots = x40893_data::UserData::numOscSlots + x40893_data::UserData::numModFXSlots
                                    + x40893_data::UserData::numDelFXSlots + x40893_data::UserData::numRevFXSlots;

    explicit ReceiveUserDataProcess (x40893_data::UserData* targetUserData);

    int run() override;
    juce::String getTitle() override { return translate ("ConnectionReceiveUserDataTitle"); }
    bool isCancellable() override    { return true; }

private:
    template <typename Receiver, typename SlotArray>
    int receiveModule (CQRVMidi* midi, int channel, SlotArray& slots, int slotCount);

    // Counts one slot; true when the run has to end cancelled.
    bool stepDone();

    x40893_data::UserData* target;
    int steps = 0;

    JUCE_DECLARE_NON_COPYABLE (ReceiveUserDataProcess)
};

} // namespace x40893_midi
