#pragma once

#include "midi/device/DeviceInquiry.h"
#include "midi/communication/TransferProcess.h"

namespace x40893_midi
{
// One value as the instrument's current program, scale or octave, so that what is being edited
// sounds at once; run by the background sender of its kind on its own copy. A send under way is
// never cut short, so the run does not look at the exit request.
template <typename Kind, typename Transmitter>
class TransmitCurrentValueProcess : public TransferProcess
{
public:
    using Value = typename Kind::Value;

    explicit TransmitCurrentValueProcess (const Value* valueToSend) : value (valueToSend)
    {
        jassert (value != nullptr);
    }

    int run() override
    {
        start (Kind::currentStatusKey);

        DeviceInquiry inquiry (getPortLayer());
        if (const int c = inquire (inquiry))
            return fail (c);

        Transmitter transmitter (inquiry.getMidi(), inquiry.getChannel());
        if (const int c = transmitter.transmit (*value))
            return fail (c);

        return 0;
    }

    juce::String getTitle() override { return translate (Kind::currentTitleKey); }
    bool isCancellable() override    { return false; }

private:
    const Value* value;

    JUCE_DECLARE_NON_COPYABLE (TransmitCurrentValueProcess)
};
} // namespace x40893_midi
