#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace x40893_file
{
// Collects named texts and writes them to a Scala scale or keyboard-map file behind a comment
// line with the file's name. A file is replaced only once the new one is complete, so a failed
// export never loses the file that was there. Lives on its user's stack for one export.
class TextScalaFileWriter
{
public:
    class FileInformation
    {
    public:
        FileInformation() = default;
        explicit FileInformation (const juce::String& entryName) : name (entryName) {}
        virtual ~FileInformation() = default;

        juce::String name;
    };

    class DataEntry
    {
    public:
        DataEntry() = default;
        DataEntry (const juce::String& entryName, const juce::MemoryBlock& entryBytes) : name (entryName), bytes (entryBytes) {}
        virtual ~DataEntry() = default;

        juce::String name;
        juce::MemoryBlock bytes;
    };

    TextScalaFileWriter() = default;
    virtual ~TextScalaFileWriter() = default;

    void addScalaEntry (const juce::String& name, const juce::MemoryBlock& bytes);
    void addMapEntry (const juce::String& name, const juce::MemoryBlock& bytes);

    // "! " + the file's name + CR LF, then the bytes of every entry in order (names are not
    // written). Write codes: 0 written, 1 an existing file cannot be replaced, 2 the file cannot
    // be created, 3 the contents cannot be produced or written.
    int writeScalaFile (const juce::File& file);
    int writeMapFile (const juce::File& file);

    // Copies one entry's bytes to the output in chunks of at most 2048 bytes, printing each
    // chunk's size.
    static bool writeEntry (const DataEntry& entry, juce::OutputStream& output);

    // The degree lines of an exported tuning: the count, every entry's cents above entry 0, the
    // period and the offset of entry 0, every line ending in CR LF.
    static juce::MemoryBlock createTuningText (const int* wholeCents, int numEntries);

    // The keyboard map that goes with that scale text: size, formal octave and identity mapping
    // of numEntries, keys 0 to 127, every line ending in CR LF. Read as the format defines it
    // (degree 0 on the middle note, the reference note at the reference frequency), it gives
    // every key the pitch the slot gives it: a user scale (128 entries) has entry k on key k and
    // so its middle note 0; a user octave (12) is the octave from middle C and has middle note 60.
    static juce::MemoryBlock createKeyboardMapText (const int* wholeCents, int numEntries);

    std::vector<FileInformation> scaleNames;
    std::vector<FileInformation> mapNames;
    std::vector<DataEntry> scaleEntries;
    std::vector<DataEntry> mapEntries;

private:
    static int writeFile (const juce::File& file, const std::vector<DataEntry>& entries);

    JUCE_DECLARE_NON_COPYABLE (TextScalaFileWriter)
};
} // namespace x40893_file
