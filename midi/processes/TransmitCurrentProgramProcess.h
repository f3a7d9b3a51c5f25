#pragma once

#include "midi/senders/CurrentProgramTransmitter.h"
#include "midi/processes/TransmitCurrentValueProcess.h"

namespace x40893_midi
{

// One program as the instrument's current sound; run by the background program sender.
class TransmitCurrentProgramProcess : public TransmitCurrentValueProcess<CurrentProgramKind, CurrentProgramTransmitter>
{
public:
    using TransmitCurrentValueProcess::TransmitCurrentValueProcess;
};

} // namespace x40893_midi
