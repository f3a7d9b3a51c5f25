#pragma once

#include "midi/UserUnitTask.h"
#include "data/UserModFXData.h"

namespace x40893_midi
{

// Asks the instrument what one user modulation effect slot holds.
class UserModFXDataReceiver : public UserUnitTask
{
public:
    UserModFXDataReceiver (CQRVMidi* midi, int channel);

    // A MidiCommunicationError code; on NoError slotData describes the slot.
    int receive (int slot);

    x40893_data::UserModFXData slotData;
};

} // namespace x40893_midi
