#pragma once

#include "files/zip/MemoryBasedZipUncompressor.h"

#include "data/FavoriteData.h"
#include "data/LibraryData.h"
#include "data/PresetInformation.h"
#include "data/ProgramData.h"
#include "data/tuning/TuneOctData.h"
#include "data/tuning/TuneScaleData.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace x40893_file
{
// Reads any library-format archive into five lists of parsed members, validating it step by
// step. Never touches the model: the file readers take what their kind needs from the lists.
// A member that the table names several times is parsed once, and its entries share what it
// held (the framework's strings share their text), so a read costs no more than the archive's
// members, whatever the table says. Records are built only for the entries a file can hold
// (the lists stop there); the entries past them are checked as the records are, without one.
class ZipLibraryFileReader
{
public:
    class FavoriteFileInformation
    {
    public:
        virtual ~FavoriteFileInformation() = default;
        juce::String fileName;
        x40893_data::FavoriteData favorites;
    };

    class ProgramFileInformation
    {
    public:
        virtual ~ProgramFileInformation() = default;
        juce::String informationFileName, binaryFileName;
        x40893_data::ProgramData program;
    };

    class PresetInformationFileInformation
    {
    public:
        virtual ~PresetInformationFileInformation() = default;
        juce::String fileName;
        x40893_data::PresetInformation information;
    };

    class TuneScaleFileInformation
    {
    public:
        virtual ~TuneScaleFileInformation() = default;
        juce::String informationFileName, binaryFileName;
        x40893_data::TuneScaleData tuneScale;
    };

    class TuneOctFileInformation
    {
    public:
        virtual ~TuneOctFileInformation() = default;
        juce::String informationFileName, binaryFileName;
        x40893_data::TuneOctData tuneOct;
    };

    // The most entries of each kind that any file kind takes: a library's one set of favourites,
    // its programs, scales and octaves, and a preset's one information member.
    static constexpr size_t maxFavorites = 1;
    static constexpr size_t maxPresetInformation = 1;
    static constexpr size_t maxPrograms = x40893_data::LibraryData::numPrograms;
    static constexpr size_t maxTuneScales = x40893_data::LibraryData::numTuneScales;
    static constexpr size_t maxTuneOcts = x40893_data::LibraryData::numTuneOcts;

    explicit ZipLibraryFileReader (const juce::File& archive);
    virtual ~ZipLibraryFileReader() = default;

    // Inflates the archive and checks it; a ReadErrorCode (the first problem found).
    int parse();

    std::vector<std::unique_ptr<FavoriteFileInformation>> favoriteList;
    std::vector<std::unique_ptr<ProgramFileInformation>> programList;
    std::vector<std::unique_ptr<PresetInformationFileInformation>> presetInformationList;
    std::vector<std::unique_ptr<TuneScaleFileInformation>> tuneScaleList;
    std::vector<std::unique_ptr<TuneOctFileInformation>> tuneOctList;

    // A member's bytes as text: UTF-8 up to the first zero byte, or byte by byte as Latin-1
    // when they are not valid UTF-8.
    static juce::String decodeText (const juce::MemoryBlock& bytes);

    // The first child element with this tag, compared without regard to case.
    static const juce::XmlElement* findChild (const juce::XmlElement& parent, const juce::String& tag);

    // How many XML documents the last parse() read, the table of contents included.
    int getNumParsedDocuments() const noexcept { return numParsedDocuments; }

private:
    const juce::MemoryBlock* findMember (const juce::String& name) const;
    std::unique_ptr<juce::XmlElement> parseMember (const juce::MemoryBlock& bytes);

    // Fills result from the named member: a copy of what an earlier entry took from it, or
    // restore applied to the member parsed now. Without a result the member is only checked
    // (restore then fills a scratch object). False when the member is refused.
    template <typename Result, typename Restore>
    bool restoreOnce (const juce::String& name, const juce::MemoryBlock& bytes, Result* result, Restore&& restore);

    // The member names of an entry (the binary empty for the kinds of one member).
    struct EntryNames
    {
        juce::String name, binaryName;
    };

    // A record for the entry while its list has room, else its names among the extra entries.
    template <typename Record>
    static void addEntry (std::vector<std::unique_ptr<Record>>& list, std::vector<EntryNames>& extra, size_t limit, EntryNames names);

    int loadFavorites();
    int loadPresetInformation();

    // Programs, user scales and user octaves: a binary member and an information member each.
    template <typename Record, typename Data>
    int loadBinaryAndInformation (std::vector<std::unique_ptr<Record>>& list, const std::vector<EntryNames>& extra,
                                  Data Record::*data, int missingCode, int shortCode, int informationCode);

    MemoryBasedZipUncompressor zip;

    // In table order, after the records of their kind.
    std::vector<EntryNames> extraFavorites, extraPresetInformation, extraPrograms, extraTuneScales, extraTuneOcts;

    // What each member parsed so far yielded, by member name. The kinds' roots differ, so a member
    // that one kind took is refused by any other without being parsed again; the table of
    // contents is taken by none.
    using ParsedMember = std::variant<std::monostate, const x40893_data::FavoriteData*, const x40893_data::PresetInformation*,
                                      const x40893_data::ProgramInformation*, const x40893_data::TuneScaleInformation*,
                                      const x40893_data::TuneOctInformation*>;
    std::map<juce::String, ParsedMember> parsedMembers;
    int numParsedDocuments = 0;

    JUCE_DECLARE_NON_COPYABLE (ZipLibraryFileReader)
};
} // namespace x40893_file
