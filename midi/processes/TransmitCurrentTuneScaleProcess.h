#pragma once

#include "midi/senders/CurrentTuneScaleTransmitter.h"
#include "midi/processes/TransmitCurrentValueProcess.h"

namespace x40893_midi
{

// A scale as the instrument's current scale; run by the background scale sender on its own copy.
class TransmitCurrentTuneScaleProcess : public TransmitCurrentValueProcess<TuneScaleKind, CurrentTuneScaleTransmitter>
{
public:
    using TransmitCurrentValueProcess::TransmitCurrentValueProcess;
};

} // namespace x40893_midi
