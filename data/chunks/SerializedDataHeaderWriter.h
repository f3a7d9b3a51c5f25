#pragma once

#include "data/chunks/SerializedDataHeader.h"

namespace data
{

// Writes one 32-byte header at the stream's current position.
class SerializedDataHeaderWriter
{
public:
    explicit SerializedDataHeaderWriter (juce::OutputStream& target) : stream (target) {}

    void write();

    juce::String tag;     // only the first 8 characters are kept
    int dataSize = 0;
    int word1 = 0, word2 = 0, word3 = 0;
    int count = 0;
    int reserved = 0;

private:
    juce::OutputStream& stream;
};

} // namespace data
