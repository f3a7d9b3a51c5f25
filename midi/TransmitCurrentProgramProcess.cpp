/*
 * Sends one program to the instrument as its current sound. start posts the status, the inquiry
 * finds the device and channel, and the transmitter sends the program and waits for the reply. The
 * first nonzero code goes through fail, and zero means the program was sent.
 */
#include "midi/TransmitCurrentProgramProcess.h"

#include "midi/CurrentProgramTransmitter.h"
#include "midi/DeviceInquiry.h"

namespace x40893_midi
{

TransmitCurrentProgramProcess::TransmitCurrentProgramProcess (const x40893_data::ProgramData* programToSend)
    : program (programToSend)
{
    jassert (program != nullptr);
}

int TransmitCurrentProgramProcess::run()
{
    start ("CommunicationProcessTransmitCurrentProgram");

    DeviceInquiry inquiry (getPortLayer());
    if (const int c = inquire (inquiry))
        return fail (c);

    CurrentProgramTransmitter transmitter (inquiry.getMidi(), inquiry.getChannel());
    if (const int c = transmitter.transmit (*program))
        return fail (c);

    return 0;
}

} // namespace x40893_midi
