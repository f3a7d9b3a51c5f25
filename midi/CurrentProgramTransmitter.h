#pragma once

#include "midi/MidiCommunicationTask.h"
#include "data/ProgramData.h"

namespace x40893_midi
{

// Sends a program as the instrument's current sound.
class CurrentProgramTransmitter : public MidiCommunicationTask
{
public:
    CurrentProgramTransmitter (CQRVMidi* midi, int channel);

    // A MidiCommunicationError code: NoError on the acknowledgement.
    int transmit (const x40893_data::ProgramData& program);
};

} // namespace x40893_midi
