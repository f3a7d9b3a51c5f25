/*
 * Receives each listed program in list order after the identity exchange, using one receiver. Each
 * program is written into the target at the same number as soon as it arrives.
 */
#include "midi/processes/ReceiveSelectedProgramProcess.h"

#include "midi/device/DeviceInquiry.h"
#include "midi/exchanges/ProgramDataReceiver.h"

namespace x40893_midi
{

ReceiveSelectedProgramProcess::ReceiveSelectedProgramProcess (const std::vector<int>* numbers,
                                                              x40893_data::LibraryData* targetLibrary)
    : programNumbers (numbers), target (targetLibrary)
{
    jassert (programNumbers != nullptr && target != nullptr);
}

int ReceiveSelectedProgramProcess::run()
{
    start ("CommunicationProcessReceiveSelectedProgram");

    DeviceInquiry inquiry (getPortLayer());
    if (const int c = inquire (inquiry))
        return fail (c);

    ProgramDataReceiver receiver (inquiry.getMidi(), inquiry.getChannel());
    const int count = (int) programNumbers->size();

    for (int i = 0; i < count; ++i)
    {
        if (cancelRequested())
            break;

        const int n = (*programNumbers)[(size_t) i];
        if (const int c = receiver.receive (n))
            return fail (c);

        target->getProgram (n) = receiver.programData;
        // Progress is i / count for the program just stored, so it ends at (count - 1) / count. An
        // empty list skips the loop, so there is no division by zero, and the run returns 0.
        setProgress ((float) i / (float) count);
    }

    if (cancelRequested())
        return endCancelled();

    return 0;
}

} // namespace x40893_midi
