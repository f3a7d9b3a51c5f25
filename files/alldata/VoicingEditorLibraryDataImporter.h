#pragma once

#include "data/LibraryData.h"
#include "files/FileReader.h"

namespace x40893_file
{

// Imports the older voicing editor's all-data file (".pvlnqz_all"): the 500 programs with
// their programmer and comment texts, and the favourites. User scales and octaves are left
// as the target holds them. On a non-zero code the target may be partly filled and the
// caller discards it.
class VoicingEditorLibraryDataImporter : public file::FileReader
{
public:
    // The editor's tag names; a header holds their first eight characters.
    static constexpr const char* allDataTag = "40893AllD";
    static constexpr const char* programSectionTag = "40893PrgS";
    static constexpr const char* programChunkTag = "40893PrgD";
    static constexpr const char* globalSectionTag = "40893GlbD";

    static constexpr int numSections = 3;
    static constexpr int programCount = 500;
    static constexpr int programBytesSize = 1024;
    static constexpr int programmerOffset = 1056;
    static constexpr int programmerLength = 24;
    static constexpr int commentOffset = 1080;
    static constexpr int commentLength = 64;
    static constexpr int globalSize = 80;
    static constexpr int favoritesOffset = 28;

    explicit VoicingEditorLibraryDataImporter (x40893_data::LibraryData* target) : library (target) {}

    int read (const juce::File& file) override;

    // The same for the whole file's bytes as a stream, read from its start to its total length.
    int readStream (juce::InputStream& stream);

private:
    int readProgramSection (juce::InputStream& stream, juce::int64 sectionStart, juce::int64 sectionEnd);
    int readGlobalSection (juce::InputStream& stream, juce::int64 sectionStart, juce::int32 dataSize);

    x40893_data::LibraryData* library;
};

} // namespace x40893_file
