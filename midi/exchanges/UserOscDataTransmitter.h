#pragma once

#include "midi/exchanges/UserUnitDataTransmitter.h"

namespace x40893_midi
{

// Moves, clears and writes user oscillator slots of the instrument (swap, clear, write).
class UserOscDataTransmitter : public UserUnitDataTransmitter<UserOscModule>
{
public:
    using UserUnitDataTransmitter::UserUnitDataTransmitter;
};

} // namespace x40893_midi
