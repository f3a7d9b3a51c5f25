/*
 * Writes one scale into a numbered user scale slot. The inquiry finds the device and channel, then
 * the transmitter sends the scale and waits for the acknowledgement. The first nonzero code goes
 * through fail. Unlike the current-scale sender, this run calls no start.
 */
#include "midi/TransmitTuneScaleProcess.h"

#include "midi/DeviceInquiry.h"
#include "midi/TuneScaleDataTransmitter.h"

namespace x40893_midi
{

TransmitTuneScaleProcess::TransmitTuneScaleProcess (int number, const x40893_data::TuneScaleData* sourceScale)
    : scaleNumber (number), source (sourceScale)
{
    jassert (source != nullptr);
}

int TransmitTuneScaleProcess::run()
{
    DeviceInquiry inquiry (getPortLayer());
    if (const int c = inquire (inquiry))
        return fail (c);

    TuneScaleDataTransmitter transmitter (inquiry.getMidi(), inquiry.getChannel());
    if (const int c = transmitter.transmit (scaleNumber, *source))
        return fail (c);

    return 0;
}

} // namespace x40893_midi
