/*
 * Builds a chunk stream by appending to a SerializedData: a placeholder main header, then each
 * section's header and bytes, and finally the real main header written back over the placeholder.
 * finish must come after the last addSection; until then the main header is still 32 bytes of
 * 0xFF.
 */
#include "data/chunks/SerializedSectionDataWriter.h"
#include "data/chunks/SerializedDataHeaderWriter.h"

namespace data
{

// The stream appends to what the block holds, and startOffset records where this stream's main
// header begins within it.
SerializedSectionDataWriter::SerializedSectionDataWriter (SerializedData& target)
    : stream (target.getMemoryBlock(), true),
      startOffset ((juce::int64) target.getSize())
{
    // Room for the main header, filled in by finish.
    for (int i = 0; i < SerializedDataHeader::headerSize; ++i)
        stream.writeByte ((char) 0xFF);
}

SerializedSectionDataWriter::~SerializedSectionDataWriter()
{
    stream.flush();
}

void SerializedSectionDataWriter::addSection (const juce::String& tag, const juce::MemoryBlock& data)
{
    addSection (tag, data.getData(), data.getSize());
}

void SerializedSectionDataWriter::addSection (const juce::String& tag, const void* data, size_t numBytes)
{
    SerializedDataHeaderWriter header (stream);
    header.tag = tag;
    header.dataSize = (int) numBytes;
    // Each section header states a count of 1.
    header.count = 1;
    header.write();

    if (numBytes > 0)
        stream.write (data, numBytes);

    // Each section adds its 32-byte header plus its bytes; sections of 10 and 0 bytes give 42 + 32
    // = 74, the main header's data size.
    totalSize += SerializedDataHeader::headerSize + (int) numBytes;
    ++sectionCount;
}

void SerializedSectionDataWriter::finish (const juce::String& mainTag)
{
    const auto end = stream.getPosition();
    // Writes the main header at its reserved place, then returns to the end so the stream's
    // position stays after the last section.
    stream.setPosition (startOffset);

    SerializedDataHeaderWriter header (stream);
    header.tag = mainTag;
    header.dataSize = totalSize;
    header.count = sectionCount;
    header.write();

    stream.setPosition (end);
    stream.flush();
}

} // namespace data
