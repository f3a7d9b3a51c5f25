/*
 * Sends one scale to the instrument as its current scale. start posts the status, the inquiry
 * finds the device and channel, and the transmitter sends the scale and waits for the reply. The
 * first nonzero code goes through fail, and zero means the scale was sent.
 */
#include "midi/TransmitCurrentTuneScaleProcess.h"

#include "midi/CurrentTuneScaleTransmitter.h"
#include "midi/DeviceInquiry.h"

namespace x40893_midi
{

TransmitCurrentTuneScaleProcess::TransmitCurrentTuneScaleProcess (const x40893_data::TuneScaleData* scaleToSend)
    : scale (scaleToSend)
{
    jassert (scale != nullptr);
}

int TransmitCurrentTuneScaleProcess::run()
{
    start ("CommunicationProcessTransmitCurrentTuneScale");

    DeviceInquiry inquiry (getPortLayer());
    if (const int c = inquire (inquiry))
        return fail (c);

    CurrentTuneScaleTransmitter transmitter (inquiry.getMidi(), inquiry.getChannel());
    if (const int c = transmitter.transmit (*scale))
        return fail (c);

    return 0;
}

} // namespace x40893_midi
