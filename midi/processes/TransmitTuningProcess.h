/*
 * Holds only a pointer to the source tuning, which must stay alive until run returns. Kind
 * supplies the tuning type and the title key.
 */
#pragma once

#include "midi/device/DeviceInquiry.h"
#include "midi/communication/TransferProcess.h"
#include "midi/exchanges/TuningDataTransmitter.h"

namespace x40893_midi
{
// Writes one user scale or octave into slot n (0 to 5) of the instrument.
template <typename Kind>
class TransmitTuningProcess : public TransferProcess
{
public:
    using Tuning = typename Kind::Value;

    TransmitTuningProcess (int number, const Tuning* sourceTuning) : tuningNumber (number), source (sourceTuning)
    {
        jassert (source != nullptr);
    }

    int run() override
    {
        DeviceInquiry inquiry (getPortLayer());
        if (const int c = inquire (inquiry))
            return fail (c);

        TuningDataTransmitter<Kind> transmitter (inquiry.getMidi(), inquiry.getChannel());
        // The process is not cancellable, so the run is one identity exchange followed by one
        // transmit. The first non-zero code from either step goes through fail and is returned.
        if (const int c = transmitter.transmit (tuningNumber, *source))
            return fail (c);

        return 0;
    }

    juce::String getTitle() override { return translate (Kind::writeTitleKey); }
    bool isCancellable() override    { return false; }

private:
    int tuningNumber;
    const Tuning* source;

    JUCE_DECLARE_NON_COPYABLE (TransmitTuningProcess)
};
} // namespace x40893_midi
