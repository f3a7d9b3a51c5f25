#pragma once

#include "midi/exchanges/CurrentValueDumpTransmitter.h"

namespace x40893_midi
{

// Sends a scale as the instrument's current scale (number 7F).
class CurrentTuneScaleTransmitter : public CurrentValueDumpTransmitter<TuneScaleKind>
{
public:
    using CurrentValueDumpTransmitter::CurrentValueDumpTransmitter;
};

} // namespace x40893_midi
