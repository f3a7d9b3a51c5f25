/*
 * Tests the section stream format, which is little endian. Each 32-byte header holds an 8-byte
 * tag, a 16-bit header size, a 32-bit data size, three zero shorts, a 32-bit count, a zero int and
 * four 0xFF bytes, and its data follows the header. The writer first reserves the main header as
 * 0xFF bytes, appends each section, and on finish fills in the main tag, the byte total of
 * everything after the main header, and the section count. The reader takes the count from the
 * main header and walks that many sections. writeHeader builds headers with arbitrary fields, so
 * the reader can be checked against bad sizes, truncation and header sizes the writer never
 * produces.
 */
#include <gtest/gtest.h>

#include "data/chunks/SerializedDataHeaderReader.h"
#include "data/chunks/SerializedDataHeaderWriter.h"
#include "data/chunks/SerializedSectionDataReader.h"
#include "data/chunks/SerializedSectionDataWriter.h"

namespace
{
// Appends one byte per value, each cut to 8 bits.
juce::MemoryBlock bytesOf (std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (auto v : values)
    {
        const auto b = (juce::uint8) v;
        block.append (&b, 1);
    }
    return block;
}

const juce::uint8* raw (const data::SerializedData& d)
{
    return static_cast<const juce::uint8*> (d.getData());
}

// Writes a header with free field values, for streams the writer would never make.
void writeHeader (juce::MemoryOutputStream& out, const char* tag, int headerSize, int dataSize, int count)
{
    // The zeroed buffer pads tags shorter than 8 characters with zeros. strncpy adds no terminator
    // to an 8-character tag, and the format needs none.
    char tagBytes[8] = {};
    std::strncpy (tagBytes, tag, 8);
    out.write (tagBytes, 8);
    // Fields are written in the writer's order. The final -1 supplies the four 0xFF bytes.
    out.writeShort ((short) headerSize);
    out.writeInt (dataSize);
    out.writeShort (0);
    out.writeShort (0);
    out.writeShort (0);
    out.writeInt (count);
    out.writeInt (0);
    out.writeInt (-1);
}
} // namespace

TEST (SerializedData, WriterLaysOutHeadersExactly)
{
    data::SerializedData stream;
    {
        data::SerializedSectionDataWriter writer (stream);
        writer.addSection ("abcde", bytesOf ({ 1, 2, 3 }));
        writer.addSection ("12345678", juce::MemoryBlock());
        writer.finish ("mainTag9X");
    }

    // Total = main header 32, first section 32 + 3, and second section 32 + 0, which is 99 bytes.
    ASSERT_EQ (stream.getSize(), (size_t) (32 + 32 + 3 + 32));
    const auto* p = raw (stream);

    // Main header: 8-character cut of the 9-character name, no terminator.
    EXPECT_EQ (std::string ((const char*) p, 8), "mainTag9");
    // Header size is read as a little-endian 16-bit value at offset 8.
    EXPECT_EQ (p[8] | (p[9] << 8), 32);
    // Main data size counts everything after the main header: 32 + 3 + 32 = 67.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (p + 10), (juce::uint32) (32 + 3 + 32));
    for (int i = 14; i < 20; ++i)
        EXPECT_EQ (p[i], 0) << i;
    // The count at offset 20 is the number of sections, 2. Offset 24 holds zero and offsets 28 to
    // 31 hold 0xFF.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (p + 20), 2u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (p + 24), 0u);
    for (int i = 28; i < 32; ++i)
        EXPECT_EQ (p[i], 0xFF) << i;

    // First section: short tag padded with zeros, count 1, then its data.
    const auto* s = p + 32;
    EXPECT_EQ (std::string ((const char*) s, 8), std::string ("abcde\0\0\0", 8));
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (s + 10), 3u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (s + 20), 1u);
    // s[32] is the first data byte and s[34] the third. The next tag starts at 32 + 3 = 35, so
    // there is no padding between sections.
    EXPECT_EQ (s[32], 1);
    EXPECT_EQ (s[34], 3);
    EXPECT_EQ (std::string ((const char*) s + 35, 8), "12345678");
}

TEST (SerializedData, ReservedMainHeaderStaysFFUntilFinish)
{
    data::SerializedData stream;
    data::SerializedSectionDataWriter writer (stream);
    writer.addSection ("x", bytesOf ({ 7 }));
    // The section lands behind 32 reserved bytes of 0xFF.
    const auto beforeFinish = stream.getMemoryBlock(); // external block: contents visible as written
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (static_cast<const juce::uint8*> (beforeFinish.getData())[i], 0xFF) << i;
    writer.finish ("m");
    // finish overwrites the reserved bytes in place with the main header.
    EXPECT_EQ (raw (stream)[0], 'm');
}

TEST (SerializedData, AppendsBehindExistingBytes)
{
    // The stream already holds two bytes, so the main header is reserved after them rather than at
    // offset 0.
    data::SerializedData stream (bytesOf ({ 9, 9 }));
    {
        data::SerializedSectionDataWriter writer (stream);
        writer.addSection ("s", bytesOf ({ 4 }));
        writer.finish ("m");
    }
    // 2 existing bytes + 32 main header + 32 section header + 1 data byte = 67.
    ASSERT_EQ (stream.getSize(), (size_t) (2 + 32 + 33));
    EXPECT_EQ (raw (stream)[0], 9);
    EXPECT_EQ (raw (stream)[2], 'm');
    // The main data size is 33, counted from the main header at offset 2 and covering the one
    // section's header plus data.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (raw (stream) + 2 + 10), 33u);
}

TEST (SerializedData, RoundTripKeepsTagsOrderAndDuplicates)
{
    data::SerializedData stream;
    {
        data::SerializedSectionDataWriter writer (stream);
        writer.addSection ("8charTag", bytesOf ({ 1 }));
        writer.addSection ("five5", bytesOf ({ 2, 2 }));
        // A 9-character tag is stored cut to 8, and an empty block still makes a section.
        writer.addSection ("nineChars", bytesOf ({}));
        writer.addSection ("five5", bytesOf ({ 3 }));
        writer.finish ("main");
    }

    data::SerializedSectionDataReader reader (stream);
    ASSERT_TRUE (reader.read());
    EXPECT_EQ (reader.getMainTag(), "main");
    const auto& sections = reader.getSections();
    // Both sections tagged "five5" are kept, in the order they were written.
    ASSERT_EQ (sections.size(), 4u);
    EXPECT_EQ (sections[0].tag, "8charTag");
    EXPECT_EQ (sections[1].tag, "five5");
    EXPECT_EQ (sections[1].data, bytesOf ({ 2, 2 }));
    EXPECT_EQ (sections[2].tag, "nineChar");
    EXPECT_EQ (sections[2].data.getSize(), 0u);
    EXPECT_EQ (sections[3].tag, "five5");
    EXPECT_EQ (sections[3].data, bytesOf ({ 3 }));
}

TEST (SerializedData, EmptyStreamWithMainHeaderOnly)
{
    data::SerializedData stream;
    {
        data::SerializedSectionDataWriter writer (stream);
        writer.finish ("empty");
    }
    // With no sections, the stream is only the 32-byte main header and reads back as zero
    // sections.
    EXPECT_EQ (stream.getSize(), 32u);
    data::SerializedSectionDataReader reader (stream);
    ASSERT_TRUE (reader.read());
    EXPECT_EQ (reader.getMainTag(), "empty");
    EXPECT_TRUE (reader.getSections().empty());
}

TEST (SerializedData, BadSizesAndTruncationFail)
{
    struct Case
    {
        const char* what;
        int sectionDataSize;
        int actualBytes;
        int count;
        bool ok;
    };
    // Each case writes a main header claiming 32 + actualBytes bytes and the given count, then one
    // section header claiming sectionDataSize, then actualBytes bytes. read must succeed only
    // where the claimed size and count fit the bytes present.
    const Case cases[] = {
        { "size beyond the end", 10, 5, 1, false },
        { "negative size", -1, 5, 1, false },
        { "exact size", 5, 5, 1, true },
        { "count larger than the sections present", 5, 5, 2, false },
        { "huge count on a short stream", 0, 0, 0x7FFFFFFF, false },
    };

    for (const auto& c : cases)
    {
        juce::MemoryBlock block;
        {
            // The inner scope destroys the stream before the block is wrapped, so the block holds
            // exactly the bytes written.
            juce::MemoryOutputStream out (block, false);
            writeHeader (out, "main", 32, 32 + c.actualBytes, c.count);
            writeHeader (out, "sect", 32, c.sectionDataSize, 1);
            for (int i = 0; i < c.actualBytes; ++i)
                out.writeByte ((char) i);
        }
        data::SerializedData stream (block);
        data::SerializedSectionDataReader reader (stream);
        EXPECT_EQ (reader.read(), c.ok) << c.what;
    }

    data::SerializedData nothing;
    data::SerializedSectionDataReader emptyReader (nothing);
    // An empty stream has no main header, so read fails.
    EXPECT_FALSE (emptyReader.read());
}

TEST (SerializedData, HeaderSizeMovesDataButNotNextSection)
{
    // The first section claims a 40-byte header, so its 4 data bytes start 40 bytes in; the
    // next section still starts 32 + 4 bytes after the first one's start, where the second
    // half of its tag overlaps those data bytes.
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out (block, false);
        writeHeader (out, "main", 32, 0, 2);
        // A header size of 40 puts this section's data at 32 + 40 = 72. The next header starts at
        // 32 + 32 + 4 = 68, so bytes 72 to 75 are its tag characters "IJKL".
        writeHeader (out, "wide", 40, 4, 1);
        out.write ("....", 4);
        writeHeader (out, "nextIJKL", 32, 1, 1);
        out.writeByte ('Z');
    }
    data::SerializedData stream (block);
    data::SerializedSectionDataReader reader (stream);
    ASSERT_TRUE (reader.read());
    ASSERT_EQ (reader.getSections().size(), 2u);
    EXPECT_EQ (reader.getSections()[0].tag, "wide");
    // The data reads as "IJKL", not the "...." written right after the header.
    EXPECT_EQ (reader.getSections()[0].data.toString(), "IJKL");
    EXPECT_EQ (reader.getSections()[1].tag, "nextIJKL");
    EXPECT_EQ (reader.getSections()[1].data.toString(), "Z");
}

TEST (SerializedData, HeaderReaderOnShortInput)
{
    {
        juce::MemoryInputStream in ("ab", 2, false);
        data::SerializedDataHeaderReader header (in);
        // Two bytes are enough for read to return 0. The missing fields read as zero.
        EXPECT_EQ (header.read(), 0); // some tag bytes: a header whose fields read as 0
        EXPECT_EQ (header.tag, "ab");
        EXPECT_EQ (header.dataSize, 0);
        EXPECT_EQ (header.count, 0);
    }
    {
        juce::MemoryInputStream in ("", 0, false);
        data::SerializedDataHeaderReader header (in);
        // Empty input makes read return 1.
        EXPECT_EQ (header.read(), 1);
    }
    {
        // Bytes above 127 in a tag are kept one character per byte, without asserting.
        const char tagBytes[8] = { 'a', (char) 0xE9, 0, 0, 0, 0, 0, 0 };
        juce::MemoryInputStream in (tagBytes, 8, false);
        data::SerializedDataHeaderReader header (in);
        EXPECT_EQ (header.read(), 0);
        EXPECT_EQ (header.tag.length(), 2);
        // Byte 0xE9 stays one character with that value, and the zero byte ends the tag at length
        // 2.
        EXPECT_EQ ((int) header.tag[1], 0xE9);
    }
}
