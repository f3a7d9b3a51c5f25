#pragma once

#include "midi/UserUnitTask.h"
#include "data/UserOscData.h"

namespace x40893_midi
{

// Asks the instrument what one user oscillator slot holds.
class UserOscDataReceiver : public UserUnitTask
{
public:
    UserOscDataReceiver (CQRVMidi* midi, int channel);

    // A MidiCommunicationError code; on NoError slotData describes the slot.
    int receive (int slot);

    x40893_data::UserOscData slotData;
};

} // namespace x40893_midi
