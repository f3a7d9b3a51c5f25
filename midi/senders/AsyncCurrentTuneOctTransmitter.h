#pragma once

#include "midi/senders/AsyncCurrentKindTransmitter.h"
#include "midi/processes/TransmitCurrentTuneOctProcess.h"

namespace x40893_midi
{

// Sends the octave being edited as the instrument's current octave, in the background
// (thread "AsyncCurrentTuneOctTransmitter"): the note bytes and the MD5 text travel.
class AsyncCurrentTuneOctTransmitter final : public AsyncCurrentKindTransmitter<TuneOctKind, TransmitCurrentTuneOctProcess>
{
};

} // namespace x40893_midi
