#pragma once

#include "data/chunks/SerializedData.h"
#include "data/chunks/SerializedSection.h"

namespace data
{

// Parses a whole chunk stream: the main header, then its sections in stream order.
// Reads the bytes in place, so the SerializedData must outlive the reader.
class SerializedSectionDataReader
{
public:
    explicit SerializedSectionDataReader (const SerializedData& source);

    // False when a header cannot be read or a section's size is negative or runs past the end.
    bool read();

    const juce::String& getMainTag() const noexcept { return mainTag; }
    int getMainWord1() const noexcept { return mainWord1; }
    int getMainWord2() const noexcept { return mainWord2; }
    int getMainWord3() const noexcept { return mainWord3; }
    const std::vector<SerializedSection>& getSections() const noexcept { return sections; }

private:
    juce::MemoryInputStream stream;
    juce::String mainTag;
    int mainWord1 = 0, mainWord2 = 0, mainWord3 = 0;
    std::vector<SerializedSection> sections;

    JUCE_DECLARE_NON_COPYABLE (SerializedSectionDataReader)
};

} // namespace data
