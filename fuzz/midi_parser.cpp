// The parser of incoming MIDI bytes, fed in pieces as packets arrive. Whatever it passes on
// must be well formed: System Exclusive messages from F0 to F7 with only data bytes between,
// other messages of their status's length with data bytes after it.
#include "FuzzSupport.h"

#include "midi/port/CQRVMidiParser.h"

namespace
{
struct CheckingSink : CQRVMidiParser::Sink
{
    // A stray end of exclusive (F7) is passed on alone, like any other one-byte status.
    void shortMessage (const unsigned char* bytes, int length) override
    {
        QZ_FUZZ_EXPECT (length >= 1 && length <= 3 && bytes[0] >= 0x80 && bytes[0] != 0xF0);
        QZ_FUZZ_EXPECT (length == CQRVMidiParser::getMessageLength (bytes[0]));
        for (int i = 1; i < length; ++i)
            QZ_FUZZ_EXPECT (bytes[i] < 0x80);
    }

    void sysExReceiving (int length, const unsigned char*) override { QZ_FUZZ_EXPECT (length >= 0); }

    void sysExMessage (const unsigned char* bytes, int length) override
    {
        QZ_FUZZ_EXPECT (length >= 2 && (size_t) length <= CSysExBuffer::maxSize);
        QZ_FUZZ_EXPECT (bytes[0] == 0xF0 && bytes[length - 1] == 0xF7);
        for (int i = 1; i < length - 1; ++i)
            QZ_FUZZ_EXPECT (bytes[i] < 0x80);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    CQRVMidiParser parser;
    CheckingSink sink;
    for (auto& [bytes, length] : fuzz::splitIntoPieces (data, size))
        parser.parse (bytes, (int) length, sink);
    parser.reset();
    QZ_FUZZ_EXPECT (! parser.isCollectingSysEx());
    return 0;
}
