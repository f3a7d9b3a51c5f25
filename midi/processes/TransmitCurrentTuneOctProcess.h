#pragma once

#include "midi/senders/CurrentTuneOctTransmitter.h"
#include "midi/processes/TransmitCurrentValueProcess.h"

namespace x40893_midi
{

// An octave as the instrument's current octave; run by the background octave sender on its own copy.
class TransmitCurrentTuneOctProcess : public TransmitCurrentValueProcess<TuneOctKind, CurrentTuneOctTransmitter>
{
public:
    using TransmitCurrentValueProcess::TransmitCurrentValueProcess;
};

} // namespace x40893_midi
