#pragma once

#include "midi/device/DeviceInquiry.h"
#include "midi/communication/TransferProcess.h"
#include "midi/exchanges/UserUnitModule.h"

namespace x40893_midi
{
// What the receive and the write of the user units share: one run over the four modules
// (oscillators, modulation, delay and reverb effects, in that order) after the identity
// exchange, with the progress counted in slots.
class UserDataTransferProcess : public TransferProcess
{
public:
    static constexpr int totalSlots = UserOscModule::numSlots + UserModFXModule::numSlots
                                    + UserDelFXModule::numSlots + UserRevFXModule::numSlots;

protected:
    // Starts the run with the status text, makes the identity exchange, then calls
    // perModule (midi, channel, Module{}, isFirstModule) for each module in order until one
    // returns a non-zero code, which the run returns. Progress ends at 1 after the last.
    template <typename PerModule>
    int runModules (const char* statusKey, PerModule&& perModule)
    {
        steps = 0;
        start (statusKey);

        DeviceInquiry inquiry (getPortLayer());
        if (const int c = inquire (inquiry))
            return fail (c);

        auto* midi = inquiry.getMidi();
        const int channel = inquiry.getChannel();

        if (const int c = perModule (midi, channel, UserOscModule {}, true))
            return c;
        if (const int c = perModule (midi, channel, UserModFXModule {}, false))
            return c;
        if (const int c = perModule (midi, channel, UserDelFXModule {}, false))
            return c;
        if (const int c = perModule (midi, channel, UserRevFXModule {}, false))
            return c;

        setProgress (1.0f);
        return 0;
    }

    // Counts one slot; true when the run has to end cancelled.
    bool stepDone()
    {
        ++steps;
        setProgress ((float) steps / (float) totalSlots);
        return cancelRequested();
    }

private:
    int steps = 0;
};
} // namespace x40893_midi
