#pragma once

#include "midi/senders/AsyncCurrentKindTransmitter.h"
#include "midi/processes/TransmitCurrentProgramProcess.h"

namespace x40893_midi
{

// Sends the current program to the instrument in the background (thread
// "AsyncCurrentProgramTransmitter"): the program bytes, its texts and its MD5 text travel.
class AsyncCurrentProgramTransmitter final : public AsyncCurrentKindTransmitter<CurrentProgramKind, TransmitCurrentProgramProcess>
{
};

} // namespace x40893_midi
