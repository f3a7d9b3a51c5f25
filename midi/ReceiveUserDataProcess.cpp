/*
 * Reads every user unit slot from the instrument, one module after another: oscillators, then
 * modulation, delay and reverb. Each slot is written into the target as soon as it arrives.
 * Progress counts slots across all modules against totalSlots, and a cancel request is checked
 * after each slot.
 */
#include "midi/ReceiveUserDataProcess.h"

#include "midi/DeviceInquiry.h"
#include "midi/UserDelFXDataReceiver.h"
#include "midi/UserModFXDataReceiver.h"
#include "midi/UserOscDataReceiver.h"
#include "midi/UserRevFXDataReceiver.h"

namespace x40893_midi
{

ReceiveUserDataProcess::ReceiveUserDataProcess (x40893_data::UserData* targetUserData)
    : target (targetUserData)
{
    jassert (target != nullptr);
}

bool ReceiveUserDataProcess::stepDone()
{
    ++steps;
    // Progress spans all modules, not just the current one: with 48 slots in all, the tenth slot
    // gives 10/48.
    setProgress ((float) steps / (float) totalSlots);
    // Checked only after the slot has been stored, so a cancelled run keeps every slot read so
    // far.
    return cancelRequested();
}

template <typename Receiver, typename SlotArray>
int ReceiveUserDataProcess::receiveModule (CQRVMidi* midi, int channel, SlotArray& slots, int slotCount)
{
    Receiver receiver (midi, channel);

    for (int s = 0; s < slotCount; ++s)
    {
        if (const int c = receiver.receive (s))
            return fail (c);

        // Stored at once, so a later failure leaves the earlier slots filled in the target.
        slots[(size_t) s] = receiver.slotData;

        if (stepDone())
            return endCancelled();
    }

    return 0;
}

int ReceiveUserDataProcess::run()
{
    // Reset so that a second run of the same object counts progress from zero.
    steps = 0;
    start ("CommunicationProcessReceiveUserData");

    DeviceInquiry inquiry (getPortLayer());
    if (const int c = inquire (inquiry))
        return fail (c);

    auto* midi = inquiry.getMidi();
    const int channel = inquiry.getChannel();
    using x40893_data::UserData;

    // A nonzero code here has already been through fail or endCancelled inside receiveModule, so
    // it is returned as it is.
    if (const int c = receiveModule<UserOscDataReceiver> (midi, channel, target->userOscData, UserData::numOscSlots))
        return c;
    if (const int c = receiveModule<UserModFXDataReceiver> (midi, channel, target->userModFXData, UserData::numModFXSlots))
        return c;
    if (const int c = receiveModule<UserDelFXDataReceiver> (midi, channel, target->userDelFXData, UserData::numDelFXSlots))
        return c;
    if (const int c = receiveModule<UserRevFXDataReceiver> (midi, channel, target->userRevFXData, UserData::numRevFXSlots))
        return c;

    setProgress (1.0f);
    return 0;
}

} // namespace x40893_midi
