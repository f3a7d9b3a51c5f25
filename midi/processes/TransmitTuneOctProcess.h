#pragma once

#include "midi/processes/TransmitTuningProcess.h"

namespace x40893_midi
{

// Writes one user octave into user octave slot n (0 to 5) of the instrument.
class TransmitTuneOctProcess : public TransmitTuningProcess<TuneOctKind>
{
public:
    using TransmitTuningProcess::TransmitTuningProcess;
};

} // namespace x40893_midi
