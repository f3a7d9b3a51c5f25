/*
 * Sends each listed program to the instrument's program slot of the same number, in list order. A
 * device inquiry supplies the port and channel, one transmitter sends every program, and the first
 * failing transmission ends the run with its code.
 */
#include "midi/processes/WriteSelectedProgramProcess.h"

#include "midi/device/DeviceInquiry.h"
#include "midi/exchanges/ProgramDataTransmitter.h"

namespace x40893_midi
{

WriteSelectedProgramProcess::WriteSelectedProgramProcess (const std::vector<int>* numbers,
                                                          const x40893_data::LibraryData* sourceLibrary)
    : programNumbers (numbers), source (sourceLibrary)
{
    jassert (programNumbers != nullptr && source != nullptr);
}

int WriteSelectedProgramProcess::run()
{
    start ("CommunicationProcessWriteSelectedProgram");

    DeviceInquiry inquiry (getPortLayer());
    if (const int c = inquire (inquiry))
        return fail (c);

    ProgramDataTransmitter transmitter (inquiry.getMidi(), inquiry.getChannel());
    const int count = (int) programNumbers->size();

    for (int i = 0; i < count; ++i)
    {
        if (cancelRequested())
            break;

        const int n = (*programNumbers)[(size_t) i];
        if (const int c = transmitter.transmit (n, source->getProgram (n)))
            return fail (c);

        // Progress is the share of programs sent before this one: with 4 programs it reads 0,
        // 0.25, 0.5 and 0.75.
        setProgress ((float) i / (float) count);
    }

    if (cancelRequested())
        return endCancelled();

    return 0;
}

} // namespace x40893_midi
