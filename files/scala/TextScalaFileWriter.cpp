/*
 * Builds and writes the text of Scala scale and keyboard-map exports. createTuningText and
 * createKeyboardMapText turn an array of whole cents into file text. Callers add such blocks as
 * entries. writeScalaFile or writeMapFile gather a name comment line and every entry's bytes in
 * one memory stream, then hand the whole to SafeFileWriter in a single call. Scale and map entries
 * sit in separate lists, so one writer can hold both.
 */
#include "files/scala/TextScalaFileWriter.h"

#include "files/SafeFileWriter.h"
#include "files/WriteErrorCode.h"

#include <cmath>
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
    // snprintf returns the length it would have needed. Clamping to 63 keeps a cut line inside the
    // buffer, and a negative result writes nothing.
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
    // The name goes in behind "!", which opens a comment line for Scala readers.
    const auto nameLine = "! " + file.getFileName() + "\r\n";
    output.write (nameLine.toRawUTF8(), nameLine.getNumBytesAsUTF8());

    // The first failing entry stops the export before anything reaches the disk.
    for (const auto& entry : entries)
        if (! writeEntry (entry, output))
            return WriteErrorCode::WriteData;

    return SafeFileWriter::write (file, output.getData(), output.getDataSize());
}

bool TextScalaFileWriter::writeEntry (const DataEntry& entry, juce::OutputStream& output)
{
    const auto total = entry.bytes.getSize();
    // An empty entry adds nothing and still counts as written.
    if (total == 0)
        return true;

    juce::MemoryOutputStream buffer (256);
    const auto* bytes = static_cast<const char*> (entry.bytes.getData());

    for (size_t done = 0; done < total;)
    {
        // A 5000-byte entry is copied as 2048, 2048 and 904 bytes.
        const auto chunk = juce::jmin (maxChunkSize, total - done);
        std::printf ("byteRead:%04d\r\n", (int) chunk);

        if (! buffer.write (bytes + done, chunk))
            return false;

        done += chunk;
    }

    std::fflush (stdout);
    // Only the gathered buffer reaches the output, in one write, so an entry that fails part way
    // leaves the output untouched.
    return output.write (buffer.getData(), buffer.getDataSize());
}

juce::MemoryBlock TextScalaFileWriter::createTuningText (const int* wholeCents, int numEntries)
{
    juce::MemoryOutputStream text;
    appendText (text, "!\r\n Export parvoline qz Rezudadid File\r\n");
    // The degree count goes through %.0f, so 128 prints as "128".
    appendFormatted (text, "%.0f\r\n", (double) numEntries);
    appendText (text, "!\r\n");

    // Single precision throughout, printed as doubles.
    const auto offset = (float) wholeCents[0];
    // Degree 0 is implied by the format, so the lines start at entry 1. Cents 50, 150 and 300 give
    // " 100.000000" and " 250.000000".
    for (int i = 1; i < numEntries; ++i)
        appendFormatted (text, " %0.6f\r\n", (double) ((float) wholeCents[i] - offset));

    // The last degree is the period, numEntries * 100 cents: 12800 for 128 entries, 1200 for 12.
    appendFormatted (text, " %0.6f\r\n", (double) (float) (numEntries * 100));
    // A comment line to Scala readers, so the offset does not alter the scale they read.
    appendFormatted (text, "! Offset:%0.6f\r\n", (double) offset);

    return text.getMemoryBlock();
}

juce::MemoryBlock TextScalaFileWriter::createKeyboardMapText (const int* wholeCents, int numEntries)
{
    // Only a 12-entry tuning is treated as an octave. Any other count maps key k straight to entry
    // k.
    const bool octave = numEntries == 12;
    const int middleNote = octave ? 60 : 0;

    // The cents of a key in the slot: a user octave repeats itself every 12 keys, 1200 cents up.
    auto keyCents = [&] (int key)
    {
        if (! octave)
            return wholeCents[key];

        const int distance = key - middleNote;
        // A floor division by 12. Key 59 gives distance -1, period -((11 + 1) / 12) = -1, entry 11
        // and 6000 - 1200 + wholeCents[11]. Key 72 gives period 1 and entry 0.
        const int period = distance >= 0 ? distance / 12 : -((11 - distance) / 12);
        return middleNote * 100 + period * 1200 + wholeCents[distance - period * 12];
    };

    // The reference the export always wrote: key 69 - n, tuned so that entry 0 lies at its
    // offset (n = its whole semitones, towards zero), in single precision. It is kept wherever
    // the slot gives that key the very pitch it states (ordinary tunings); otherwise the
    // reference is the middle note, tuned to entry 0, which every reading puts right.
    const auto offset = (float) wholeCents[0];
    // The cast truncates towards zero. Offset -150 gives n = -1, key 70 and -0.5 semitones left
    // over. Offset 250 gives n = 2, key 67 and 0.5.
    const int n = (int) (offset / 100.0f);
    int referenceNote = 69 - n;
    float semitonesFrom440 = offset / 100.0f - (float) n;

    // The range test comes first, so keyCents is never asked for a key outside 0 to 127.
    const bool keepsReference = referenceNote >= 0 && referenceNote <= 127
                             && keyCents (referenceNote) == 6900 + wholeCents[0] - 100 * n;
    if (! keepsReference)
    {
        referenceNote = middleNote;
        // Middle note 0 lies 69 semitones below A440 and middle note 60 lies 9 below; the offset
        // of entry 0 is added to either.
        semitonesFrom440 = (float) (middleNote - 69) + offset / 100.0f;
    }

    // 0 semitones gives 440 Hz, and 0.5 gives about 452.89 Hz.
    const float frequency = 440.0f * std::pow (2.0f, semitonesFrom440 / 12.0f);

    char frequencyText[64];
    std::snprintf (frequencyText, sizeof (frequencyText), "%0.6f", (double) frequency);

    const juce::String end ("\r\n");
    juce::String text;
    text << "! Export parvoline qz Rezudadid File" << end
         << "! Size of map:" << end
         << numEntries << end
         << "! First MIDI note number to retune:" << end
         << "0" << end
         << "! Last MIDI note number to retune:" << end
         << "127" << end
         << "! Middle note where scale degree 0 is mapped to:" << end
         << middleNote << end
         << "! Reference note for which frequency is given:" << end
         << " " << referenceNote << end
         << "! Frequency to tune the above note to (floating point e,g 440.0):" << end
         << " " << frequencyText << end
         << "! Scale degree to consider as formal octave:" << end
         << numEntries << end
         << "! Mapping." << end;

    // Identity mapping: the k-th key from the middle note takes degree k.
    for (int degree = 0; degree < numEntries; ++degree)
        text << " " << degree << end;

    // The map comes back as UTF-8 bytes with no terminating zero.
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}
} // namespace x40893_file
