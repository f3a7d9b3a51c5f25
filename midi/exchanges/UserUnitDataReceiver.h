#pragma once

#include "midi/exchanges/UserUnitModule.h"

namespace x40893_midi
{
// Asks the instrument what one slot of a user-unit module holds.
template <typename UnitModule>
class UserUnitDataReceiver : public UserUnitTask
{
public:
    UserUnitDataReceiver (CQRVMidi* m, int ch) : UserUnitTask (m, ch, UnitModule::module) {}

    // A MidiCommunicationError code; on NoError slotData describes the slot.
    int receive (int slot) { return receiveInto (slot, slotData); }

    typename UnitModule::SlotData slotData;
};
} // namespace x40893_midi
