#pragma once

#include "midi/UserUnitTask.h"
#include "data/UserRevFXData.h"

namespace x40893_midi
{

// Asks the instrument what one user reverb effect slot holds.
class UserRevFXDataReceiver : public UserUnitTask
{
public:
    UserRevFXDataReceiver (CQRVMidi* midi, int channel);

    // A MidiCommunicationError code; on NoError slotData describes the slot.
    int receive (int slot);

    x40893_data::UserRevFXData slotData;
};

} // namespace x40893_midi
