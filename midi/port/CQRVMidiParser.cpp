#include "midi/port/CQRVMidiParser.h"

int CQRVMidiParser::getMessageLength (unsigned status)
{
    status &= 0xff;

    if (status < 0xc0)  return 3;   // 80..BF (and data bytes, which never start a message)
    if (status < 0xe0)  return 2;   // C0..DF
    if (status < 0xf0)  return 3;   // E0..EF

    switch (status)
    {
        case 0xf0: case 0xf2: case 0xf4: case 0xf5: return 3;
        case 0xf1: case 0xf3:                       return 2;
        default:                                    return 1;   // F6..FF
    }
}

void CQRVMidiParser::reset()
{
    sysEx.reset();
    pendingLength = 0;
    pendingExpected = 0;
    runningStatus = 0;
}

void CQRVMidiParser::startShortMessage (unsigned char status, Sink& sink)
{
    // Channel messages set the running status; system common messages clear it.
    runningStatus = status < 0xf0 ? status : 0;
    pending[0] = status;
    pendingLength = 1;
    pendingExpected = getMessageLength (status);

    if (pendingExpected == 1)
    {
        pendingLength = 0;
        sink.shortMessage (pending, 1);
    }
}

void CQRVMidiParser::addDataByte (unsigned char b, Sink& sink)
{
    if (pendingLength == 0)
    {
        if (runningStatus == 0)
            return;   // a data byte without any status: nothing to attach it to

        pending[0] = runningStatus;
        pendingLength = 1;
        pendingExpected = getMessageLength (runningStatus);
    }

    pending[pendingLength++] = b;

    if (pendingLength >= pendingExpected)
    {
        const int n = pendingLength;
        pendingLength = 0;
        sink.shortMessage (pending, n);
    }
}

void CQRVMidiParser::parse (const unsigned char* bytes, int length, Sink& sink)
{
    if (bytes == nullptr || length <= 0)
        return;

    int shareStart = 0;   // where this packet's part of the System Exclusive message starts

    for (int i = 0; i < length; ++i)
    {
        const unsigned char b = bytes[i];

        if (b >= 0xf8)
        {
            // Real-time: may come between any two bytes and interrupts nothing.
            sink.shortMessage (&bytes[i], 1);
            continue;
        }

        if (sysEx.isSkippingOverflow())
        {
            // The rest of a message too long to keep: skipped up to its end.
            if (b < 0x80)
                continue;

            sysEx.endSkipping();
            if (b == 0xf7)
                continue;
        }

        if (sysEx.isCollecting())
        {
            if (b < 0x80)
            {
                sysEx.append (b);
                continue;
            }

            if (b == 0xf7)
            {
                if (! sysEx.append (b))
                {
                    sysEx.endSkipping();
                    continue;
                }

                const auto message = sysEx.getBytes();
                sysEx.reset();
                sink.sysExReceiving (i + 1 - shareStart, bytes + shareStart);
                sink.sysExMessage (message.data(), (int) message.size());
                continue;
            }

            // Any other status byte cuts the unfinished message, which is lost; the byte
            // itself is read afresh below. An F0 therefore always starts a new message,
            // wherever it stands in the packet, and never adds to the old one.
            sysEx.reset();
        }

        if (b == 0xf0)
        {
            pendingLength = 0;
            runningStatus = 0;
            sysEx.start();
            sysEx.append (b);
            shareStart = i;
        }
        else if (b >= 0x80)
        {
            startShortMessage (b, sink);
        }
        else
        {
            addDataByte (b, sink);
        }
    }

    if (sysEx.isCollecting())
        sink.sysExReceiving (length - shareStart, bytes + shareStart);
}
