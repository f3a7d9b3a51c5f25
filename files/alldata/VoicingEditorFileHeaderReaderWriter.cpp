/*
 * Reads one fixed 32-byte little-endian chunk header into the public fields and then moves the
 * stream on by the size the header itself declares. A caller can therefore step from header to
 * data however large the stored header claims to be. storedTag trims a name to the eight
 * characters a tag field holds, so comparisons match what read produces.
 */
#include "files/alldata/VoicingEditorFileHeaderReaderWriter.h"

namespace x40893_file
{

juce::String VoicingEditorFileHeaderReaderWriter::storedTag (const juce::String& tagName)
{
    return tagName.substring (0, tagSize);
}

int VoicingEditorFileHeaderReaderWriter::read (juce::InputStream& stream)
{
    const auto start = stream.getPosition();
    juce::uint8 bytes[headerSize] = {};
    const auto got = stream.read (bytes, headerSize);

    if (got <= 0)
        return noTag;

    // A header the file cuts short is not taken with zero fields: it marks a damaged file.
    if (got < headerSize)
        return truncated;

    juce::String text;

    // The tag ends at its first zero byte, and each byte becomes the character of its code; a tag
    // with no zero byte gives all eight characters.
    for (int i = 0; i < tagSize && bytes[i] != 0; ++i)
        text += juce::String::charToString (static_cast<juce::juce_wchar> (bytes[i]));

    tag = text;
    const auto headerSizeField = juce::ByteOrder::littleEndianShort (bytes + 8);
    dataSize = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 10));
    word1 = juce::ByteOrder::littleEndianShort (bytes + 14);
    word2 = juce::ByteOrder::littleEndianShort (bytes + 16);
    word3 = juce::ByteOrder::littleEndianShort (bytes + 18);
    count = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 20));
    reserved = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 24));

    const auto length = stream.getTotalLength();
    // The size field is counted from where this header began: a start of 32 and a field of 32
    // leave the stream at 64. When the stream reports a length, the position is clamped to it.
    auto next = start + static_cast<juce::int64> (headerSizeField);

    if (length >= 0)
        next = juce::jmin (next, length);

    stream.setPosition (next);
    return ok;
}

} // namespace x40893_file
