#pragma once

#include "midi/communication/MidiCommunicationTask.h"


namespace x40893_midi
{

// Asks for the instrument's 80-byte global data.
class GlobalDataReceiver : public MidiCommunicationTask
{
public:
    GlobalDataReceiver (CQRVMidi* midi, int channel);

    // A MidiCommunicationError code; on NoError the reply is in globalData.
    int receive ();

    juce::MemoryBlock globalData;
};

} // namespace x40893_midi
