#pragma once

#include "midi/UserUnitTask.h"

namespace x40893_midi
{

// Moves, clears and writes user reverb effect slots of the instrument (swap, clear, write).
class UserRevFXDataTransmitter : public UserUnitTask
{
public:
    UserRevFXDataTransmitter (CQRVMidi* midi, int channel);
};

} // namespace x40893_midi
