#pragma once

#include "midi/exchanges/TuningDataTransmitter.h"

namespace x40893_midi
{

// Writes one user scale of the instrument.
class TuneScaleDataTransmitter : public TuningDataTransmitter<TuneScaleKind>
{
public:
    using TuningDataTransmitter::TuningDataTransmitter;
};

} // namespace x40893_midi
