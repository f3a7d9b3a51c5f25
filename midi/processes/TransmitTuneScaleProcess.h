#pragma once

#include "midi/processes/TransmitTuningProcess.h"

namespace x40893_midi
{

// Writes one user scale into user scale slot n (0 to 5) of the instrument.
class TransmitTuneScaleProcess : public TransmitTuningProcess<TuneScaleKind>
{
public:
    using TransmitTuningProcess::TransmitTuningProcess;
};

} // namespace x40893_midi
