#pragma once

#include "midi/communication/MidiCommunicationTask.h"
#include "data/ProgramData.h"

namespace x40893_midi
{

// Asks for one program; the programmer and comment of programData are left as they are.
class ProgramDataReceiver : public MidiCommunicationTask
{
public:
    ProgramDataReceiver (CQRVMidi* midi, int channel);

    // A MidiCommunicationError code; on NoError the reply is in programData.
    int receive (int programNumber);

    x40893_data::ProgramData programData;
};

} // namespace x40893_midi
