#pragma once

#include <juce_core/juce_core.h>

namespace data
{

// One section of a chunk stream as read.
struct SerializedSection
{
    juce::String tag;
    int word1 = 0, word2 = 0, word3 = 0;
    juce::MemoryBlock data;
};

} // namespace data
