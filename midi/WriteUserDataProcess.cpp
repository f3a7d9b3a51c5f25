/*
 * Writes the edited user data back to the instrument. An inquiry first finds the instrument and
 * its channel, then four modules follow in a fixed order: oscillators, modulation, delay and
 * reverb effects. Each module makes two passes over its slot list. The first swaps units already
 * on the instrument into their list positions and keeps each slotIndex in the model true at every
 * step. The second clears empty positions and writes loaded ones. Every swap, clear or write
 * counts as one step toward progress, and a cancel request is checked after each step.
 */
#include "midi/WriteUserDataProcess.h"

#include "midi/DeviceInquiry.h"
#include "midi/UserDelFXDataTransmitter.h"
#include "midi/UserModFXDataTransmitter.h"
#include "midi/UserOscDataTransmitter.h"
#include "midi/UserRevFXDataTransmitter.h"

namespace x40893_midi
{

WriteUserDataProcess::WriteUserDataProcess (x40893_data::UserData* userDataToWrite)
    : userData (userDataToWrite)
{
    // Precondition: run() dereferences userData for every module, so it must be non-null.
    jassert (userData != nullptr);
}

bool WriteUserDataProcess::stepDone()
{
    // Progress is steps over totalSlots, and setProgress clamps it to 0 to 1; true tells the
    // caller to stop because a cancel was requested.
    ++steps;
    setProgress ((float) steps / (float) totalSlots);
    return cancelRequested();
}

template <typename Transmitter, typename SlotArray>
int WriteUserDataProcess::writeModule (CQRVMidi* midi, int channel, SlotArray& slots, int slotCount,
                                       int (*checkIndex) (int), bool cancelTestFirst)
{
    Transmitter transmitter (midi, channel);

    // run() passes false for the first module and true for the rest, so a cancel between modules
    // ends the write before the next module sends anything.
    if (cancelTestFirst && cancelRequested())
        return endCancelled();

    // Moves, from the highest list position down. Each swap settles the unit of position p for
    // good; the unit it displaces now stands in instrument slot `from`, and the model says so at
    // once, so that a write that stops here leaves every slotIndex true to the instrument.
    for (int p = slotCount - 1; p >= 0; --p)
    {
        auto& slot = slots[(size_t) p];
        // Units not on the instrument, or with no instrument slot, have nothing to move; the
        // second pass handles Empty and Loaded ones.
        if (slot.state != UserUnitSlotState::OnDevice || slot.slotIndex < 0)
            continue;

        const int from = slot.slotIndex;
        const int to = p;

        // Only reports the out-of-range number; its result is ignored and the swap still goes out.
        if (from >= slotCount)
            checkIndex (from);   // reported; the swap goes out with the number cut to 7 bits

        if (from != to)
        {
            if (const int c = transmitter.swap (from, to))
                return fail (c);

            // Only lower positions are searched, since the higher ones are already settled at
            // their own index. For example, with p=3 naming slot 1 and position 0 naming slot 3,
            // swap(1,3) leaves p=3 at 3 and position 0 at 1. The search stops at the first match.
            for (int q = p - 1; q >= 0; --q)
            {
                auto& displaced = slots[(size_t) q];
                if (displaced.state == UserUnitSlotState::OnDevice && displaced.slotIndex == to)
                {
                    displaced.slotIndex = from;
                    break;
                }
            }
        }

        // Also set when from equals to, so the slot ends up naming its own position either way.
        slot.slotIndex = to;

        // A step is counted for every on-device slot, moved or not.
        if (stepDone())
            return endCancelled();
    }

    // Second pass, in ascending order: OnDevice units are already in place and cost no step.
    for (int p = 0; p < slotCount; ++p)
    {
        auto& slot = slots[(size_t) p];

        if (slot.state == UserUnitSlotState::Empty)
        {
            if (const int c = transmitter.clear (p))
                return fail (c);
        }
        else if (slot.state == UserUnitSlotState::Loaded)
        {
            if (const int c = transmitter.write (p, slot.record))
                return fail (c);

            // From now on the model holds this unit as on the instrument at its own position, so a
            // later write moves it rather than writing it again.
            slot.slotIndex = p;
            slot.state = UserUnitSlotState::OnDevice;
        }
        else
        {
            continue;
        }

        if (stepDone())
            return endCancelled();
    }

    return 0;
}

int WriteUserDataProcess::run()
{
    // Reset so that every run starts its progress at zero.
    steps = 0;
    start ("CommunicationProcessWriteUserData");

    DeviceInquiry inquiry (getPortLayer());
    // A failed inquiry ends the run before any module; the midi port and channel used by all
    // modules come from the inquiry.
    if (const int c = inquire (inquiry))
        return fail (c);

    auto* midi = inquiry.getMidi();
    const int channel = inquiry.getChannel();
    using x40893_data::UserData;

    // The first non-zero code, whether a failure or a cancel, is returned at once, and the
    // remaining modules are not written.
    if (const int c = writeModule<UserOscDataTransmitter> (midi, channel, userData->userOscData,
                                                           UserData::numOscSlots, &UserData::checkOscIndex, false))
        return c;
    if (const int c = writeModule<UserModFXDataTransmitter> (midi, channel, userData->userModFXData,
                                                             UserData::numModFXSlots, &UserData::checkModFXIndex, true))
        return c;
    if (const int c = writeModule<UserDelFXDataTransmitter> (midi, channel, userData->userDelFXData,
                                                             UserData::numDelFXSlots, &UserData::checkDelFXIndex, true))
        return c;
    if (const int c = writeModule<UserRevFXDataTransmitter> (midi, channel, userData->userRevFXData,
                                                             UserData::numRevFXSlots, &UserData::checkRevFXIndex, true))
        return c;

    // Shows completion whatever the step count reached against totalSlots.
    setProgress (1.0f);
    return 0;
}

} // namespace x40893_midi
