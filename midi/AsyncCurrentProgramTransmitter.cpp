/*
 * Adapts the background sender to programs: each send runs one transmit process on this sender's
 * thread, and only the program bytes, information and hash are copied into the value that travels.
 */
#include "midi/AsyncCurrentProgramTransmitter.h"
#include "midi/TransmitCurrentProgramProcess.h"

#include <cstring>

namespace x40893_midi
{

AsyncCurrentProgramTransmitter::AsyncCurrentProgramTransmitter()
    : AsyncCurrentValueTransmitter<x40893_data::ProgramData> ("AsyncCurrentProgramTransmitter")
{
}

AsyncCurrentProgramTransmitter::~AsyncCurrentProgramTransmitter()
{
    // Stopped in the derived destructor so that this class's overrides are still in place while
    // the thread ends.
    stop();
}

bool AsyncCurrentProgramTransmitter::send (const x40893_data::ProgramData& value)
{
    TransmitCurrentProgramProcess process (&value);
    process.setThread (this);
    return process.isSucceeded (process.run());
}

void AsyncCurrentProgramTransmitter::copyTravellingFields (const x40893_data::ProgramData& from, x40893_data::ProgramData& to)
{
    std::memcpy (to.binary, from.binary, sizeof (to.binary));
    to.information = from.information;
    to.hash = from.hash;
}

} // namespace x40893_midi
