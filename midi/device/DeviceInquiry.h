#pragma once

#include "midi/communication/MidiCommunicationTask.h"

namespace x40893_midi
{

// The identity exchange every process starts with: checks that the instrument answers
// and learns its device channel.
class DeviceInquiry : public MidiCommunicationTask
{
public:
    explicit DeviceInquiry (CQRVMidi* midi);

    // NoError with the channel set; ErrorTimeout; ErrorTargetDevice for another maker or
    // family (the first identity reply decides).
    int inquire();
};

} // namespace x40893_midi
