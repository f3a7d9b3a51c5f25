#pragma once

#include "files/zip/MemoryBasedZipBuilder.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace x40893_data
{
class ProgramData;
class TuneScaleData;
class TuneOctData;
} // namespace x40893_data

namespace x40893_file
{
// Builds a library-format archive in memory: program and tuning members, optional favourites
// and preset information, and last the table of contents "FileInformation.xml". One writer
// makes one archive.
class ZipLibraryFileWriter
{
public:
    class FileInformation
    {
    public:
        explicit FileInformation (const juce::String& n) : name (n) {}
        virtual ~FileInformation() = default;
        juce::String name;
    };

    static constexpr const char* fileInformationName = "FileInformation.xml";
    static constexpr const char* favoriteDataName = "FavoriteData.fav_data";
    static constexpr const char* presetInformationName = "PresetInformation.xml";

    ZipLibraryFileWriter() = default;
    virtual ~ZipLibraryFileWriter() = default;

    void addProgram (const x40893_data::ProgramData& program);
    void addTuneScale (const x40893_data::TuneScaleData& scale);
    void addTuneOct (const x40893_data::TuneOctData& octave);

    // The favourites and the preset information are whole XML members that the table lists by name.
    void addFavoriteMember (const juce::String& memberName, const juce::XmlElement& element);
    void addPresetInformationMember (const juce::String& memberName, const juce::XmlElement& element);

    // Add the table of contents (library variant, or the tuning variant without favourites)
    // and write the whole archive to the destination; a WriteErrorCode.
    int writeLibraryFile (const juce::File& destination);
    int writeTuningFile (const juce::File& destination);

    // The table of contents for the members added so far.
    std::unique_ptr<juce::XmlElement> createFileInformationXml (bool libraryVariant) const;

    // An element as the system writes every XML document: the framework's default header,
    // "\r\n" line ends, lines wrapped at 60, UTF-8.
    static juce::MemoryBlock createXmlData (const juce::XmlElement& element);

private:
    using List = std::vector<std::unique_ptr<FileInformation>>;

    static juce::String baseName (const char* prefix, const List& list);
    int write (const juce::File& destination, bool libraryVariant);

    MemoryBasedZipBuilder builder;
    List favorites, programs, presetInformations, tuneScales, tuneOcts;

    JUCE_DECLARE_NON_COPYABLE (ZipLibraryFileWriter)
};
} // namespace x40893_file
