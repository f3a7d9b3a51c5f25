#pragma once

#include "midi/exchanges/CurrentValueDumpTransmitter.h"

namespace x40893_midi
{

// Sends a program as the instrument's current sound.
class CurrentProgramTransmitter : public CurrentValueDumpTransmitter<CurrentProgramKind>
{
public:
    using CurrentValueDumpTransmitter::CurrentValueDumpTransmitter;
};

} // namespace x40893_midi
