/*
 * Parses a chunk stream held in memory: the main header gives the section count, each section's
 * header is read and its data copied into a SerializedSection, and at the end the stream is moved
 * past the main chunk's stated size. The first header or size check that fails makes read return
 * false, with the sections parsed so far kept.
 */
#include "data/chunks/SerializedSectionDataReader.h"
#include "data/chunks/SerializedDataHeaderReader.h"

namespace data
{

// The stream views the source's bytes without copying them.
SerializedSectionDataReader::SerializedSectionDataReader (const SerializedData& source)
    : stream (source.getData(), source.getSize(), false)
{
}

bool SerializedSectionDataReader::read()
{
    const auto length = stream.getTotalLength();
    const auto start = stream.getPosition();

    SerializedDataHeaderReader mainHeader (stream);
    if (mainHeader.read() != 0)
        return false;

    mainTag = mainHeader.tag;
    mainWord1 = mainHeader.word1;
    mainWord2 = mainHeader.word2;
    mainWord3 = mainHeader.word3;

    // A count of zero or below yields no sections and still succeeds.
    for (int i = 0; i < mainHeader.count; ++i)
    {
        const auto sectionStart = stream.getPosition();

        SerializedDataHeaderReader header (stream);
        if (header.read() != 0)
            return false;

        const auto size = header.dataSize;
        // The size is checked against the bytes left after the header; with 100 bytes in all and
        // the data starting at 64, a size of 40 fails because only 36 remain.
        if (size < 0 || (juce::int64) size > length - stream.getPosition())
            return false;

        SerializedSection section;
        section.tag = header.tag;
        section.word1 = header.word1;
        section.word2 = header.word2;
        section.word3 = header.word3;
        section.data.setSize ((size_t) size);
        // A short read fails the whole parse.
        if (size > 0 && stream.read (section.data.getData(), size) != size)
            return false;

        sections.push_back (std::move (section));

        // The next section follows 32 + n bytes on, whatever this header said its size was.
        stream.setPosition (juce::jlimit ((juce::int64) 0, length,
                                          sectionStart + SerializedDataHeader::headerSize + size));
    }

    // The end of the main chunk is taken from its stated size and clamped to the stream, whatever
    // the sections covered.
    stream.setPosition (juce::jlimit ((juce::int64) 0, length,
                                      start + SerializedDataHeader::headerSize + (juce::int64) mainHeader.dataSize));
    return true;
}

} // namespace data
