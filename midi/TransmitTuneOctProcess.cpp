/*
 * Writes one octave into a numbered user octave slot. The inquiry finds the device and channel,
 * then the transmitter sends the octave and waits for the acknowledgement. The first nonzero code
 * goes through fail. Unlike the current-octave sender, this run calls no start.
 */
#include "midi/TransmitTuneOctProcess.h"

#include "midi/DeviceInquiry.h"
#include "midi/TuneOctDataTransmitter.h"

namespace x40893_midi
{

TransmitTuneOctProcess::TransmitTuneOctProcess (int number, const x40893_data::TuneOctData* sourceOctave)
    : octaveNumber (number), source (sourceOctave)
{
    jassert (source != nullptr);
}

int TransmitTuneOctProcess::run()
{
    DeviceInquiry inquiry (getPortLayer());
    if (const int c = inquire (inquiry))
        return fail (c);

    TuneOctDataTransmitter transmitter (inquiry.getMidi(), inquiry.getChannel());
    if (const int c = transmitter.transmit (octaveNumber, *source))
        return fail (c);

    return 0;
}

} // namespace x40893_midi
