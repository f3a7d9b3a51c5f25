#pragma once

#include "data/chunks/SerializedDataHeader.h"

namespace data
{

// Reads one 32-byte header at the stream's current position.
class SerializedDataHeaderReader
{
public:
    explicit SerializedDataHeaderReader (juce::InputStream& source) : stream (source) {}

    // 0 after reading a header, 1 when not one byte of the tag could be read. A field
    // beyond the end of the data reads as 0; the stream is left at the header's start
    // plus its stated header size.
    int read();

    juce::String tag;
    int dataSize = 0;
    int word1 = 0, word2 = 0, word3 = 0;
    int count = 0;
    int reserved = 0;

private:
    juce::InputStream& stream;
};

} // namespace data
