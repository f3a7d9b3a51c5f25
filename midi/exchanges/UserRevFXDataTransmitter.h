#pragma once

#include "midi/exchanges/UserUnitDataTransmitter.h"

namespace x40893_midi
{

// Moves, clears and writes user reverb effect slots of the instrument (swap, clear, write).
class UserRevFXDataTransmitter : public UserUnitDataTransmitter<UserRevFXModule>
{
public:
    using UserUnitDataTransmitter::UserUnitDataTransmitter;
};

} // namespace x40893_midi
