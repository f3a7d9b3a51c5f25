#pragma once

#include "midi/UserUnitTask.h"

namespace x40893_midi
{

// Moves, clears and writes user modulation effect slots of the instrument (swap, clear, write).
class UserModFXDataTransmitter : public UserUnitTask
{
public:
    UserModFXDataTransmitter (CQRVMidi* midi, int channel);
};

} // namespace x40893_midi
