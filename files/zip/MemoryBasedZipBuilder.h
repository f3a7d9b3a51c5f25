#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// Builds one zip archive from named byte blocks held in memory. Every member is compressed
// completely before its header is written, so sizes and checksums are final when written:
// no data descriptors, no zip64, no extra fields, and a fixed date on every member.
class MemoryBasedZipBuilder
{
public:
    class DataEntry
    {
    public:
        DataEntry (const juce::String& fileName, const juce::MemoryBlock& data, int compressionLevel,
                   const juce::String& storedPath);
        virtual ~DataEntry() = default;

        // The 26 bytes that the local header and the central-directory record share.
        void writeFlagsAndSizes (juce::OutputStream& target) const;

        // Feeds the data into a stream in chunks while computing the CRC-32.
        bool writeSource (juce::OutputStream& target);

        juce::String fileName;
        juce::MemoryBlock data;
        int compressionLevel = 5;
        juce::String storedPath;
        juce::uint32 compressedSize = 0;
        juce::uint32 headerOffset = 0;
        juce::uint32 crc = 0;
    };

    MemoryBasedZipBuilder() = default;
    virtual ~MemoryBasedZipBuilder() = default;

    // Appends a member holding a copy of the data; an empty stored path stores it under fileName.
    void addEntry (const juce::String& fileName, const juce::MemoryBlock& data, const juce::String& storedPath = {});

    // Writes the whole archive at the target's current position. False when a member's
    // bytes could not be compressed; the target then holds a partial archive.
    bool writeToStream (juce::OutputStream& target);

    int getNumEntries() const noexcept { return (int) entries.size(); }
    const DataEntry& getEntry (int index) const { return *entries.at ((size_t) index); }

    // 2013-01-01 00:00:00 in the MS-DOS layout.
    static constexpr juce::uint16 fixedTime = 0x0000;
    static constexpr juce::uint16 fixedDate = 0x4221;

private:
    std::vector<std::unique_ptr<DataEntry>> entries;

    JUCE_DECLARE_NON_COPYABLE (MemoryBasedZipBuilder)
};
