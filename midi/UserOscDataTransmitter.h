#pragma once

#include "midi/UserUnitTask.h"

namespace x40893_midi
{

// Moves, clears and writes user oscillator slots of the instrument (swap, clear, write).
class UserOscDataTransmitter : public UserUnitTask
{
public:
    UserOscDataTransmitter (CQRVMidi* midi, int channel);
};

} // namespace x40893_midi
