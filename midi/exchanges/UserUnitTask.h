#pragma once

#include "midi/communication/MidiCommunicationTask.h"

#include <functional>

namespace x40893_data { class UserUnitSlotData; }
struct UserUnitHeaderPrefix;

namespace x40893_midi
{

// The exchanges of one user-unit module (oscillators, modulation, delay or reverb effects):
// slot status, swap, clear and unit data dump. A negative acknowledgement gives
// ErrorReceiveNakOnReceive here, for writes too; a unit command error ErrorReceiveUserCommErr.
//
// After Cancel, the reply to a swap, clear or write that went out is still taken within the
// exit grace; later the wait gives up with ErrorTimeout, leaving the command's outcome unknown.
// One whose last piece had not begun to go out is given up at once, at its next piece (also
// while its sender still waits for the writer to take it): it never reaches the instrument
// whole, so no reply can be on its way. One whose last piece was already going out reaches it
// whole, and counts as gone out.
class UserUnitTask : public MidiCommunicationTask
{
public:
    enum Module { modulationFx = 1, delayFx = 2, reverbFx = 3, oscillator = 4 };

    UserUnitTask (CQRVMidi* midi, int channel, int module);

    int getModule() const noexcept { return module; }

    // On NoError headerHead holds the 32 header bytes of the slot's unit (zeros for an empty slot).
    int requestSlotStatus (int slot, juce::MemoryBlock& headerHead);

    // The instrument exchanges the contents of its slots a and b. Each command gives Canceled,
    // with nothing sent, when Cancel came before it went out.
    int swap (int slotA, int slotB);
    int clear (int slot);
    int write (int slot, const juce::MemoryBlock& record);

    // Called on the waiting thread when Cancel comes while a command is awaited.
    std::function<void()> onCancelDuringCommand;

    // Fills a slot object from a slot status reply: no record, the 32 header bytes, the
    // instrument slot, OnDevice when the header's 16-bit target is not 0, else Empty.
    static void parseSlotStatus (const juce::MemoryBlock& headerHead, int slot, x40893_data::UserUnitSlotData& target);

    // True when the header bytes of a slot status reply name the unit whose header copy is given.
    static bool holdsUnit (const juce::MemoryBlock& headerHead, const UserUnitHeaderPrefix& unit);

protected:
    // The slot status exchange parsed into target.
    int receiveInto (int slot, x40893_data::UserUnitSlotData& target);

private:
    int command (const Message& message);

    const int module;
};

} // namespace x40893_midi
