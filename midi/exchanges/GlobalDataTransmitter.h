#pragma once

#include "midi/communication/MidiCommunicationTask.h"


namespace x40893_midi
{

// Writes the instrument's 80-byte global data.
class GlobalDataTransmitter : public MidiCommunicationTask
{
public:
    GlobalDataTransmitter (CQRVMidi* midi, int channel);

    // A MidiCommunicationError code: NoError on the acknowledgement.
    int transmit (const juce::MemoryBlock& globalData);
};

} // namespace x40893_midi
