#pragma once

#include "midi/communication/MidiCommunicationTask.h"
#include "data/ProgramData.h"

namespace x40893_midi
{

// Writes one program of the instrument.
class ProgramDataTransmitter : public MidiCommunicationTask
{
public:
    ProgramDataTransmitter (CQRVMidi* midi, int channel);

    // A MidiCommunicationError code: NoError on the acknowledgement.
    int transmit (int programNumber, const x40893_data::ProgramData& program);
};

} // namespace x40893_midi
