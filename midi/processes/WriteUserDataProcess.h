#pragma once

#include "midi/processes/UserDataTransferProcess.h"

namespace x40893_midi
{

// Makes the instrument's user-unit slots match the model's: per module it first swaps the
// units the instrument holds into the slots of their list positions, then clears the slots
// shown empty and writes the units loaded from packages. Rows that claim one instrument slot
// are settled first, so that no swap acts on a slot claimed twice. The model's slots are changed in
// place as the instrument confirms each step, so after a failure or a cancel they still say
// where every unit is: a step left without a readable reply is looked up in the instrument's
// slots. When even that look goes unanswered, or Cancel gave the step up (its reply did not come
// within the exit grace, or its message was stopped before its last piece began to go out), the
// model marks the step's slots unconfirmed, and the next write reads them before it sends
// anything, so that it never repeats a swap the instrument already made.
class WriteUserDataProcess : public UserDataTransferProcess
{
public:
    explicit WriteUserDataProcess (x40893_data::UserData* userDataToWrite);

    int run() override;
    juce::String getTitle() override { return translate ("ConnectionWriteUserDataTitle"); }
    bool isCancellable() override    { return true; }

private:
    // Reads the slots of every module that a former write left unconfirmed and settles the
    // lists from what they hold; non-zero (the run's result) when the write cannot go on.
    int confirmSlots (CQRVMidi* midi, int channel);

    template <typename Module>
    int confirmModule (CQRVMidi* midi, int channel);

    template <typename Module>
    int writeModule (CQRVMidi* midi, int channel, bool cancelTestFirst);

    // Ends the run after a swap, clear or write that did not succeed: as cancelled when Cancel
    // was asked and the step went without a readable reply; when its outcome stays unknown,
    // the detail text says the lists may differ.
    int endAfterCommand (int code, bool outcomeUnknown);

    x40893_data::UserData* userData;

    JUCE_DECLARE_NON_COPYABLE (WriteUserDataProcess)
};

} // namespace x40893_midi
