#pragma once

#include "midi/device/DeviceInquiry.h"
#include "midi/communication/TransferProcess.h"
#include "midi/exchanges/TuningDataReceiver.h"

#include <cstring>

namespace x40893_midi
{
// User scale or octave n (0 to 5) from the instrument. The target changes only when the whole
// run succeeds: its note bytes and MD5 text, never its texts.
template <typename Kind>
class ReceiveTuningProcess : public TransferProcess
{
public:
    using Tuning = typename Kind::Value;

    ReceiveTuningProcess (int number, Tuning* targetTuning) : tuningNumber (number), target (targetTuning)
    {
        jassert (target != nullptr);
    }

    int run() override
    {
        DeviceInquiry inquiry (getPortLayer());
        if (const int c = inquire (inquiry))
            return fail (c);

        TuningDataReceiver<Kind> receiver (inquiry.getMidi(), inquiry.getChannel());
        Tuning received;
        if (const int c = receiver.receiveInto (tuningNumber, received))
            return fail (c);

        std::memcpy (target->binary, received.binary, sizeof (target->binary));
        target->hash = received.hash;
        return 0;
    }

    juce::String getTitle() override { return translate (Kind::receiveTitleKey); }
    bool isCancellable() override    { return false; }

private:
    int tuningNumber;
    Tuning* target;

    JUCE_DECLARE_NON_COPYABLE (ReceiveTuningProcess)
};
} // namespace x40893_midi
