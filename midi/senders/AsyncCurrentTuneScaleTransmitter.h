#pragma once

#include "midi/senders/AsyncCurrentKindTransmitter.h"
#include "midi/processes/TransmitCurrentTuneScaleProcess.h"

namespace x40893_midi
{

// Sends the scale being edited as the instrument's current scale, in the background
// (thread "AsyncCurrentTuneScaleTransmitter"): the note bytes and the MD5 text travel.
class AsyncCurrentTuneScaleTransmitter final : public AsyncCurrentKindTransmitter<TuneScaleKind, TransmitCurrentTuneScaleProcess>
{
};

} // namespace x40893_midi
