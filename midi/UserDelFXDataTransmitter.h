#pragma once

#include "midi/UserUnitTask.h"

namespace x40893_midi
{

// Moves, clears and writes user delay effect slots of the instrument (swap, clear, write).
class UserDelFXDataTransmitter : public UserUnitTask
{
public:
    UserDelFXDataTransmitter (CQRVMidi* midi, int channel);
};

} // namespace x40893_midi
