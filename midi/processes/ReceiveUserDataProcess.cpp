/*
 * Fills the target's user-unit slots module by module. runModules makes the identity exchange and
 * calls receiveModule for each module; a non-zero code from any module ends the run.
 */
#include "midi/processes/ReceiveUserDataProcess.h"

#include "midi/exchanges/UserUnitDataReceiver.h"

namespace x40893_midi
{

ReceiveUserDataProcess::ReceiveUserDataProcess (x40893_data::UserData* targetUserData)
    : target (targetUserData)
{
    jassert (target != nullptr);
}

template <typename Module>
int ReceiveUserDataProcess::receiveModule (CQRVMidi* midi, int channel)
{
    UserUnitDataReceiver<Module> receiver (midi, channel);
    auto& slots = Module::slots (*target);

    for (int s = 0; s < Module::numSlots; ++s)
    {
        if (const int c = receiver.receive (s))
            return fail (c);

        slots[(size_t) s] = receiver.slotData;

        // Counted after the slot is stored, so a cancel takes effect only between slots and keeps
        // every slot received so far.
        if (stepDone())
            return endCancelled();
    }

    return 0;
}

int ReceiveUserDataProcess::run()
{
    return runModules ("CommunicationProcessReceiveUserData", [this] (CQRVMidi* midi, int channel, auto module, bool)
    {
        return receiveModule<decltype (module)> (midi, channel);
    });
}

} // namespace x40893_midi
