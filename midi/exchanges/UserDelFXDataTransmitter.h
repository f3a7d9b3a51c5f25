#pragma once

#include "midi/exchanges/UserUnitDataTransmitter.h"

namespace x40893_midi
{

// Moves, clears and writes user delay effect slots of the instrument (swap, clear, write).
class UserDelFXDataTransmitter : public UserUnitDataTransmitter<UserDelFXModule>
{
public:
    using UserUnitDataTransmitter::UserUnitDataTransmitter;
};

} // namespace x40893_midi
