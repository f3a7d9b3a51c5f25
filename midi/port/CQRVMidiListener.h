#pragma once

#include <cstdint>

class CQRVMidi;
class CQRVMidiMessage;

// What the port layer reports. Every call comes on a MIDI thread with the port layer's
// listener lock held: do little, never wait for a thread that may need that lock.
class CQRVMidiListener
{
public:
    virtual ~CQRVMidiListener() = default;

    // A complete message that is not System Exclusive, or a real-time byte met inside one.
    virtual void onShortMessage (CQRVMidi* sender, const CQRVMidiMessage& message) {}

    // One complete System Exclusive message, F0 to F7 inclusive.
    virtual void onSysExMessage (CQRVMidi* sender, const CQRVMidiMessage& message) {}

    // Part of a packet was taken into a System Exclusive message.
    virtual void onSysExReceiving (CQRVMidi* sender, int length, const unsigned char* bytes) {}

    // A System Exclusive message of that many bytes has been written out.
    virtual void onSysExSent (CQRVMidi* sender, int length) {}

    // The System Exclusive message that CQRVMidi::send named by this ticket has left the
    // output: written whole, given up or dropped.
    virtual void onSysExSendEnded (CQRVMidi* sender, std::uint64_t ticket) {}

    // The list of MIDI ports changed; the two further arguments are always 0.
    virtual void onMidiSetupChanged (CQRVMidi* sender, int, int) {}
};
