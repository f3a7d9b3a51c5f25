#pragma once

#include "midi/UserUnitTask.h"
#include "data/UserDelFXData.h"

namespace x40893_midi
{

// Asks the instrument what one user delay effect slot holds.
class UserDelFXDataReceiver : public UserUnitTask
{
public:
    UserDelFXDataReceiver (CQRVMidi* midi, int channel);

    // A MidiCommunicationError code; on NoError slotData describes the slot.
    int receive (int slot);

    x40893_data::UserDelFXData slotData;
};

} // namespace x40893_midi
