#pragma once

#include "midi/exchanges/CurrentValueDumpTransmitter.h"

namespace x40893_midi
{

// Sends an octave as the instrument's current octave (number 7F).
class CurrentTuneOctTransmitter : public CurrentValueDumpTransmitter<TuneOctKind>
{
public:
    using CurrentValueDumpTransmitter::CurrentValueDumpTransmitter;
};

} // namespace x40893_midi
