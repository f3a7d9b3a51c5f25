#pragma once

#include "midi/port/CSysExBuffer.h"

// Turns the packets of one input into MIDI messages. A message may be cut anywhere between
// packets: System Exclusive messages are collected across packets, short messages too, and
// running status is understood. Real-time bytes (F8 to FF) are passed on at once wherever
// they appear, also inside a System Exclusive message, which they do not interrupt. Any
// other status byte ends an unfinished System Exclusive message, which is dropped; an F0
// then starts a new one. A System Exclusive message longer than CSysExBuffer::maxSize is
// dropped, and collecting starts again at the next F0.
class CQRVMidiParser
{
public:
    class Sink
    {
    public:
        virtual ~Sink() = default;
        virtual void shortMessage (const unsigned char* bytes, int length) = 0;
        virtual void sysExReceiving (int length, const unsigned char* bytes) = 0;   // this packet's share
        virtual void sysExMessage (const unsigned char* bytes, int length) = 0;     // F0 .. F7
    };

    void parse (const unsigned char* bytes, int length, Sink& sink);

    // Forgets everything half received.
    void reset();

    bool isCollectingSysEx() const noexcept { return sysEx.isCollecting(); }

    // Length in bytes, status included, of a message that is not System Exclusive.
    static int getMessageLength (unsigned status);

private:
    void startShortMessage (unsigned char status, Sink&);
    void addDataByte (unsigned char b, Sink&);

    CSysExBuffer sysEx;
    unsigned char pending[3] {};
    int pendingLength = 0;
    int pendingExpected = 0;
    unsigned char runningStatus = 0;
};
