/*
 * Builds Scala text files in memory and writes each one with a single SafeFileWriter call.
 * addScalaEntry and addMapEntry keep their entries in separate lists. writeScalaFile or
 * writeMapFile emits a "! name" line and then that list's bytes in order, and createTuningText
 * produces the bytes of a scale entry.
 */
#include "files/TextScalaFileWriter.h"

#include "files/SafeFileWriter.h"
#include "files/WriteErrorCode.h"

#include <cstdio>
#include <cstring>

namespace x40893_file
{
namespace
{
constexpr size_t maxChunkSize = 2048;

void appendText (juce::MemoryOutputStream& out, const char* text)
{
    out.write (text, std::strlen (text));
}

void appendFormatted (juce::MemoryOutputStream& out, const char* format, double value)
{
    char line[64];
    // snprintf returns the untruncated length, so it is clamped to the 63 bytes the buffer keeps;
    // an error or an empty result writes nothing.
    const int length = std::snprintf (line, sizeof (line), format, value);
    if (length > 0)
        out.write (line, (size_t) juce::jmin (length, (int) sizeof (line) - 1));
}
} // namespace

void TextScalaFileWriter::addScalaEntry (const juce::String& name, const juce::MemoryBlock& bytes)
{
    scaleEntries.emplace_back (name, bytes);
}

void TextScalaFileWriter::addMapEntry (const juce::String& name, const juce::MemoryBlock& bytes)
{
    mapEntries.emplace_back (name, bytes);
}

int TextScalaFileWriter::writeScalaFile (const juce::File& file)
{
    return writeFile (file, scaleEntries);
}

int TextScalaFileWriter::writeMapFile (const juce::File& file)
{
    return writeFile (file, mapEntries);
}

int TextScalaFileWriter::writeFile (const juce::File& file, const std::vector<DataEntry>& entries)
{
    juce::MemoryOutputStream output;
    const auto nameLine = "! " + file.getFileName() + "\r\n";
    output.write (nameLine.toRawUTF8(), nameLine.getNumBytesAsUTF8());

    // The first entry that fails returns WriteData before the file on disk is touched.
    for (const auto& entry : entries)
        if (! writeEntry (entry, output))
            return WriteErrorCode::WriteData;

    return SafeFileWriter::write (file, output.getData(), output.getDataSize());
}

bool TextScalaFileWriter::writeEntry (const DataEntry& entry, juce::OutputStream& output)
{
    const auto total = entry.bytes.getSize();
    if (total == 0)
        return true;

    juce::MemoryOutputStream buffer (256);
    const auto* bytes = static_cast<const char*> (entry.bytes.getData());

    // The bytes are copied in chunks of at most 2048, and each chunk's size is printed to stdout:
    // 5000 bytes give 2048, 2048 and 904.
    for (size_t done = 0; done < total;)
    {
        const auto chunk = juce::jmin (maxChunkSize, total - done);
        std::printf ("byteRead:%04d\r\n", (int) chunk);

        if (! buffer.write (bytes + done, chunk))
            return false;

        done += chunk;
    }

    std::fflush (stdout);
    return output.write (buffer.getData(), buffer.getDataSize());
}

// Needs at least one value. Degrees 1 to numEntries-1 are printed relative to entry 0, followed by
// the period numEntries*100, so the count line matches the number of value lines: {100, 250, 400}
// give 150, 300 and 300, with offset 100.
juce::MemoryBlock TextScalaFileWriter::createTuningText (const int* wholeCents, int numEntries)
{
    juce::MemoryOutputStream text;
    appendText (text, "!\r\n Export parvoline qz Rezudadid File\r\n");
    appendFormatted (text, "%.0f\r\n", (double) numEntries);
    appendText (text, "!\r\n");

    // Single precision throughout, printed as doubles.
    const auto offset = (float) wholeCents[0];
    for (int i = 1; i < numEntries; ++i)
        appendFormatted (text, " %0.6f\r\n", (double) ((float) wholeCents[i] - offset));

    appendFormatted (text, " %0.6f\r\n", (double) (float) (numEntries * 100));
    appendFormatted (text, "! Offset:%0.6f\r\n", (double) offset);

    return text.getMemoryBlock();
}
} // namespace x40893_file
