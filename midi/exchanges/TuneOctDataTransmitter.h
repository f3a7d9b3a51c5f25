#pragma once

#include "midi/exchanges/TuningDataTransmitter.h"

namespace x40893_midi
{

// Writes one user octave of the instrument.
class TuneOctDataTransmitter : public TuningDataTransmitter<TuneOctKind>
{
public:
    using TuningDataTransmitter::TuningDataTransmitter;
};

} // namespace x40893_midi
