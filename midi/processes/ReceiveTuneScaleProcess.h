#pragma once

#include "midi/processes/ReceiveTuningProcess.h"

namespace x40893_midi
{

// User scale n (0 to 5) from the instrument. The target changes only when the whole run
// succeeds: its note bytes and MD5 text, never its texts.
class ReceiveTuneScaleProcess : public ReceiveTuningProcess<TuneScaleKind>
{
public:
    using ReceiveTuningProcess::ReceiveTuningProcess;
};

} // namespace x40893_midi
