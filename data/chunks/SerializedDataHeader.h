#pragma once

#include <juce_core/juce_core.h>

namespace data
{

// Layout of the 32-byte little-endian header shared by a stream's main chunk and its sections.
struct SerializedDataHeader
{
    static constexpr int headerSize = 32;
    static constexpr int tagLength = 8;

    static constexpr int tagOffset = 0;
    static constexpr int headerSizeOffset = 8;
    static constexpr int dataSizeOffset = 10;
    static constexpr int word1Offset = 14;
    static constexpr int word2Offset = 16;
    static constexpr int word3Offset = 18;
    static constexpr int countOffset = 20;
    static constexpr int reservedOffset = 24;
    static constexpr int fillerOffset = 28;
};

} // namespace data
