#pragma once

#include <juce_core/juce_core.h>

namespace x40893_file
{

// One 32-byte chunk header of the older voicing editor's all-data file (little-endian:
// tag 8 bytes, header size u16, data size i32, three u16 words, count i32, reserved i32).
class VoicingEditorFileHeaderReaderWriter
{
public:
    static constexpr int headerSize = 32;
    static constexpr int tagSize = 8;

    enum Result
    {
        ok = 0,
        noTag = 1,      // not one byte of the tag could be read
        truncated = 2   // the stream ends inside the header
    };

    // Reads a header at the stream's position and leaves the stream at the noted position plus
    // the header's own size field (limited to the stream's length).
    int read (juce::InputStream& stream);

    // The first eight characters of a tag name: what a header's tag field can hold.
    static juce::String storedTag (const juce::String& tagName);

    juce::String tag;
    juce::int32 count = 0;
    juce::int32 dataSize = 0;
    juce::int32 reserved = 0;
    juce::uint16 word1 = 0;
    juce::uint16 word2 = 0;
    juce::uint16 word3 = 0;
};

} // namespace x40893_file
