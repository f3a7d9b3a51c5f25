/*
 * Sends one octave to the instrument as its current octave. start posts the status, the inquiry
 * finds the device and channel, and the transmitter sends the octave and waits for the reply. The
 * first nonzero code goes through fail, and zero means the octave was sent.
 */
#include "midi/TransmitCurrentTuneOctProcess.h"

#include "midi/CurrentTuneOctTransmitter.h"
#include "midi/DeviceInquiry.h"

namespace x40893_midi
{

TransmitCurrentTuneOctProcess::TransmitCurrentTuneOctProcess (const x40893_data::TuneOctData* octaveToSend)
    : octave (octaveToSend)
{
    jassert (octave != nullptr);
}

int TransmitCurrentTuneOctProcess::run()
{
    start ("CommunicationProcessTransmitCurrentTuneOct");

    DeviceInquiry inquiry (getPortLayer());
    if (const int c = inquire (inquiry))
        return fail (c);

    CurrentTuneOctTransmitter transmitter (inquiry.getMidi(), inquiry.getChannel());
    if (const int c = transmitter.transmit (*octave))
        return fail (c);

    return 0;
}

} // namespace x40893_midi
