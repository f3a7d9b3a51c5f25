#pragma once

#include "midi/exchanges/UserUnitModule.h"

namespace x40893_midi
{
// Moves, clears and writes slots of one user-unit module of the instrument (swap, clear, write).
template <typename UnitModule>
class UserUnitDataTransmitter : public UserUnitTask
{
public:
    UserUnitDataTransmitter (CQRVMidi* m, int ch) : UserUnitTask (m, ch, UnitModule::module) {}
};
} // namespace x40893_midi
