#pragma once

#include "midi/exchanges/UserUnitDataTransmitter.h"

namespace x40893_midi
{

// Moves, clears and writes user modulation effect slots of the instrument (swap, clear, write).
class UserModFXDataTransmitter : public UserUnitDataTransmitter<UserModFXModule>
{
public:
    using UserUnitDataTransmitter::UserUnitDataTransmitter;
};

} // namespace x40893_midi
