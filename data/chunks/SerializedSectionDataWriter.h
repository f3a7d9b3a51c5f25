#pragma once

#include "data/chunks/SerializedData.h"

namespace data
{

// Appends a main header and its sections to a SerializedData. The main header's room is
// reserved at construction and filled by finish() once the sections are known.
class SerializedSectionDataWriter
{
public:
    explicit SerializedSectionDataWriter (SerializedData& target);
    ~SerializedSectionDataWriter();

    void addSection (const juce::String& tag, const juce::MemoryBlock& data);
    void addSection (const juce::String& tag, const void* data, size_t numBytes);

    void finish (const juce::String& mainTag);

private:
    juce::MemoryOutputStream stream;
    juce::int64 startOffset;
    int totalSize = 0;
    int sectionCount = 0;

    JUCE_DECLARE_NON_COPYABLE (SerializedSectionDataWriter)
};

} // namespace data
