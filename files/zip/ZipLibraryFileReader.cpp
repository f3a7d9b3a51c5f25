/*
 * Reads a library archive: all members are inflated up front, then the table-of-contents member is
 * parsed, checked and sorted into per-kind name lists before any listed member is read. Each list
 * keeps at most its limit of records; further names go to an extra list whose members are still
 * found and checked, then discarded. The load steps run kind by kind and share parsedMembers,
 * which maps a member name to what it was parsed as. A member named by several entries is parsed
 * once, and one named for two different uses is refused.
 */
#include "files/zip/ZipLibraryFileReader.h"
#include "files/ReadErrorCode.h"
#include "files/zip/ZipLibraryFileWriter.h"

#include "base/GuardedXmlParser.h"
#include "base/Latin1Text.h"
#include "base/LeadingInt.h"

#include <type_traits>

namespace x40893_file
{
namespace
{
constexpr int maxPresetVersion = 1000;

// Sets found to whether a child with the tag exists, so an empty child text and a missing child
// can be told apart.
juce::String childText (const juce::XmlElement& parent, const char* tag, bool& found)
{
    if (auto* child = ZipLibraryFileReader::findChild (parent, tag))
    {
        found = true;
        return child->getAllSubText();
    }
    found = false;
    return {};
}

// The length of a member's text: up to its first zero byte.
size_t textLength (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    size_t length = 0;
    // A block with no zero byte counts whole.
    while (length < bytes.getSize() && data[length] != 0)
        ++length;
    return length;
}

bool isUtf8 (const juce::MemoryBlock& bytes, size_t length)
{
    return juce::CharPointer_UTF8::isValidString (static_cast<const char*> (bytes.getData()), (int) length);
}
} // namespace

ZipLibraryFileReader::ZipLibraryFileReader (const juce::File& archive)
    : zip (archive)
{
}

// Valid UTF-8 up to the first zero byte is decoded as UTF-8; anything else goes through
// data::latin1Text, one character per byte.
juce::String ZipLibraryFileReader::decodeText (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto length = textLength (bytes);

    if (isUtf8 (bytes, length))
        return juce::String::fromUTF8 (data, (int) length);

    return data::latin1Text (data, length);
}

// Tags compare without regard to case and the first matching direct child wins; deeper descendants
// are not searched.
const juce::XmlElement* ZipLibraryFileReader::findChild (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}

// Names match exactly as stored in the archive; null when no member has the name.
const juce::MemoryBlock* ZipLibraryFileReader::findMember (const juce::String& name) const
{
    auto it = zip.findEntryData (name);
    return it == zip.endOfEntryData() ? nullptr : &it->second;
}

// Every call counts in numParsedDocuments, including parses that fail.
std::unique_ptr<juce::XmlElement> ZipLibraryFileReader::parseMember (const juce::MemoryBlock& bytes)
{
    ++numParsedDocuments;

    // UTF-8 reaches the parser as it stands, without a decoded copy of a member that may be megabytes.
    if (const auto length = textLength (bytes); isUtf8 (bytes, length))
        return GuardedXmlParser::parseBytes (bytes.getData(), length).element;

    return GuardedXmlParser::parseText (decodeText (bytes)).element;
}

// parsedMembers holds, per name, either std::monostate (the table of contents) or a pointer to the
// Result first restored from it. A name recorded with another alternative returns false, so one
// member cannot serve as both the table and a record, nor as records of two kinds with different
// Result types. A later record naming the same member copies the earlier result instead of parsing
// again.
template <typename Result, typename Restore>
bool ZipLibraryFileReader::restoreOnce (const juce::String& name, const juce::MemoryBlock& bytes, Result* result, Restore&& restore)
{
    if (const auto it = parsedMembers.find (name); it != parsedMembers.end())
    {
        const auto* earlier = std::get_if<const Result*> (&it->second);
        if (earlier == nullptr)
            return false;

        // A member first met past the records was only checked: it is parsed again if a record
        // ever needs it (records come first in each kind, so none does).
        if (result == nullptr)
            return true;
        // A null pointer means the member was so far only checked for an extra entry; it is then
        // parsed again into this record, and the map entry is replaced to point at it.
        if (*earlier != nullptr)
        {
            *result = **earlier;
            return true;
        }
    }

    auto xml = parseMember (bytes);
    if (xml == nullptr || ! restore (*xml))
        return false;

    // The pointer refers into a record held by unique_ptr, so it stays valid while the list grows;
    // extra entries store a null pointer.
    parsedMembers.insert_or_assign (name, static_cast<const Result*> (result));
    return true;
}

// Once the list holds limit records, later names go to extra, so the records kept are the first
// ones in table order.
template <typename Record>
void ZipLibraryFileReader::addEntry (std::vector<std::unique_ptr<Record>>& list, std::vector<EntryNames>& extra, size_t limit, EntryNames names)
{
    if (list.size() >= limit)
    {
        extra.push_back (std::move (names));
        return;
    }

    auto record = std::make_unique<Record>();
    // Favorite and preset-information records name one member; the other kinds name an information
    // member and a binary member.
    if constexpr (std::is_same_v<Record, FavoriteFileInformation> || std::is_same_v<Record, PresetInformationFileInformation>)
    {
        record->fileName = names.name;
    }
    else
    {
        record->informationFileName = names.name;
        record->binaryFileName = names.binaryName;
    }
    list.push_back (std::move (record));
}

int ZipLibraryFileReader::parse()
{
    // A failed inflate and an archive without members give the same code.
    if (zip.uncompressAll().isNotEmpty() || zip.getNumEntries() == 0)
        return ReadErrorCode::FailedToUncompressZipFile;

    // An archive of another kind has no table of contents; refuse it before parsing anything.
    auto* tableBytes = findMember (ZipLibraryFileWriter::fileInformationName);
    if (tableBytes == nullptr)
        return ReadErrorCode::FailedToParseXmlDocument;

    auto table = parseMember (*tableBytes);
    if (table == nullptr)
        return ReadErrorCode::FailedToParseXmlDocument;
    // Recorded as monostate so that any entry naming the table of contents itself fails in
    // restoreOnce.
    parsedMembers.emplace (ZipLibraryFileWriter::fileInformationName, std::monostate {});

    const auto* product = findChild (*table, "Product");
    const auto* contents = findChild (*table, "Contents");
    // The root tag and both children compare without regard to case.
    if (! table->getTagName().equalsIgnoreCase ("VelkMSRezudadid_Data") || product == nullptr || contents == nullptr)
        return ReadErrorCode::InvalidXmlDocument;

    const auto productText = product->getAllSubText();
    bool withFavorites = false;
    // The longer product text is tested first because it contains one of the shorter ones. Only
    // that product enables favorites; the other accepted products read everything except
    // favorites.
    if (productText.contains ("parvoline qz"))
        withFavorites = true;
    else if (! (productText.contains ("parvoline") || productText.contains ("solvarine") || productText.contains ("ostinave")))
        return ReadErrorCode::DifferentTargetDevice;

    // Entries with other tags, and entries lacking a required child, are skipped without an error;
    // a child with empty text still counts as present.
    for (auto* entry : contents->getChildIterator())
    {
        const auto tag = entry->getTagName();
        bool hasA = false, hasB = false;

        if (tag.equalsIgnoreCase ("FavoriteData"))
        {
            auto name = childText (*entry, "File", hasA);
            // Without favorites enabled, favorite entries never reach a list, so their members are
            // not checked.
            if (withFavorites && hasA)
                addEntry (favoriteList, extraFavorites, maxFavorites, { std::move (name), {} });
        }
        else if (tag.equalsIgnoreCase ("PresetInformation"))
        {
            auto name = childText (*entry, "File", hasA);
            if (hasA)
                addEntry (presetInformationList, extraPresetInformation, maxPresetInformation, { std::move (name), {} });
        }
        else if (tag.equalsIgnoreCase ("ProgramData"))
        {
            auto info = childText (*entry, "Information", hasA);
            auto binary = childText (*entry, "ProgramBinary", hasB);
            if (hasA && hasB)
                addEntry (programList, extraPrograms, maxPrograms, { std::move (info), std::move (binary) });
        }
        else if (tag.equalsIgnoreCase ("TuneScaleData"))
        {
            auto info = childText (*entry, "Information", hasA);
            auto binary = childText (*entry, "TuneScaleBinary", hasB);
            if (hasA && hasB)
                addEntry (tuneScaleList, extraTuneScales, maxTuneScales, { std::move (info), std::move (binary) });
        }
        else if (tag.equalsIgnoreCase ("TuneOctData"))
        {
            auto info = childText (*entry, "Information", hasA);
            auto binary = childText (*entry, "TuneOctBinary", hasB);
            if (hasA && hasB)
                addEntry (tuneOctList, extraTuneOcts, maxTuneOcts, { std::move (info), std::move (binary) });
        }
    }

    // The kinds in this order: a file with several problems reports the earliest kind's.
    if (const int code = loadFavorites(); code != ReadErrorCode::NoError)
        return code;
    if (const int code = loadPresetInformation(); code != ReadErrorCode::NoError)
        return code;
    if (const int code = loadBinaryAndInformation (programList, extraPrograms, &ProgramFileInformation::program, ReadErrorCode::ProgramDataMissing,
                                                   ReadErrorCode::FailedToReadProgramBinary, ReadErrorCode::FailedToReadProgramInformation);
        code != ReadErrorCode::NoError)
        return code;
    if (const int code = loadBinaryAndInformation (tuneScaleList, extraTuneScales, &TuneScaleFileInformation::tuneScale, ReadErrorCode::TuneScaleDataMissing,
                                                   ReadErrorCode::FailedToReadTuneScaleBinary, ReadErrorCode::FailedToReadTuneScaleInformation);
        code != ReadErrorCode::NoError)
        return code;
    return loadBinaryAndInformation (tuneOctList, extraTuneOcts, &TuneOctFileInformation::tuneOct, ReadErrorCode::TuneOctDataMissing,
                                     ReadErrorCode::FailedToReadTuneOctBinary, ReadErrorCode::FailedToReadTuneOctInformation);
}

int ZipLibraryFileReader::loadFavorites()
{
    // Builds a restore callback bound to one target: either the record's own data or the shared
    // scratch used for extra entries.
    const auto restore = [] (x40893_data::FavoriteData& favorites)
    { return [&favorites] (const juce::XmlElement& xml) { return favorites.restoreFromXml (xml); }; };

    for (auto& record : favoriteList)
    {
        auto* bytes = findMember (record->fileName);
        if (bytes == nullptr)
            return ReadErrorCode::FavoriteDataMissing;
        if (! restoreOnce (record->fileName, *bytes, &record->favorites, restore (record->favorites)))
            return ReadErrorCode::FailedToReadFavoriteData;
    }

    // Extra entries are restored into scratch only to prove that their members parse; the results
    // are discarded.
    x40893_data::FavoriteData scratch;
    for (auto& entry : extraFavorites)
    {
        auto* bytes = findMember (entry.name);
        if (bytes == nullptr)
            return ReadErrorCode::FavoriteDataMissing;
        if (! restoreOnce (entry.name, *bytes, static_cast<x40893_data::FavoriteData*> (nullptr), restore (scratch)))
            return ReadErrorCode::FailedToReadFavoriteData;
    }
    return ReadErrorCode::NoError;
}

int ZipLibraryFileReader::loadPresetInformation()
{
    const auto restore = [] (x40893_data::PresetInformation& info)
    {
        return [&info] (const juce::XmlElement& xml)
        {
            // Any other root tag makes the member fail with FailedToReadPresetInformation.
            if (! xml.getTagName().equalsIgnoreCase ("qz_Preset"))
                return false;

            // Each lookup overwrites found, and only the NumOfProg line reads it; a missing child
            // leaves its text field empty.
            bool found = false;
            info.DataID = childText (xml, "DataID", found);
            info.Name = childText (xml, "Name", found);
            info.Author = childText (xml, "Author", found);
            // The preset dialog offers versions 1 to 1000 (0: none given) and 1 to 500 programs;
            // a count outside offers all of them.
            info.Version = juce::jlimit (0, maxPresetVersion, data::parseLeadingInt (childText (xml, "Version", found)));
            // With the clamp above, a parsed Version of 1500 becomes 1000 and -3 becomes 0. A
            // NumOfProg of 600, of 0 or a missing child gives 500, while 12 stays 12.
            const auto numOfProg = data::parseLeadingInt (childText (xml, "NumOfProg", found));
            info.NumOfProg = found && numOfProg >= 1 && numOfProg <= 500 ? numOfProg : 500;
            info.Date = childText (xml, "Date", found);
            info.Prefix = childText (xml, "Prefix", found);
            info.Copyright = childText (xml, "Copyright", found);
            return true;
        };
    };

    // A missing member gives the code the format has always used here.
    for (auto& record : presetInformationList)
    {
        auto* bytes = findMember (record->fileName);
        if (bytes == nullptr)
            return ReadErrorCode::FavoriteDataMissing;
        if (! restoreOnce (record->fileName, *bytes, &record->information, restore (record->information)))
            return ReadErrorCode::FailedToReadPresetInformation;
    }

    x40893_data::PresetInformation scratch;
    for (auto& entry : extraPresetInformation)
    {
        auto* bytes = findMember (entry.name);
        if (bytes == nullptr)
            return ReadErrorCode::FavoriteDataMissing;
        if (! restoreOnce (entry.name, *bytes, static_cast<x40893_data::PresetInformation*> (nullptr), restore (scratch)))
            return ReadErrorCode::FailedToReadPresetInformation;
    }
    return ReadErrorCode::NoError;
}

// field picks the per-kind Data out of each record, so this one template serves programs, tune
// scales and tune octs, each with its own error codes.
template <typename Record, typename Data>
int ZipLibraryFileReader::loadBinaryAndInformation (std::vector<std::unique_ptr<Record>>& list, const std::vector<EntryNames>& extra,
                                                    Data Record::*field, int missingCode, int shortCode, int informationCode)
{
    const auto restore = [] (Data& data) { return [&data] (const juce::XmlElement& xml) { return data.restoreInformationFromXml (xml); }; };

    for (auto& record : list)
    {
        auto* binary = findMember (record->binaryFileName);
        auto* information = findMember (record->informationFileName);
        if (binary == nullptr || information == nullptr)
            return missingCode;

        auto& data = (*record).*field;
        // A binary shorter than the fixed array fails with shortCode; a longer one is cut to the
        // array's size.
        if (binary->getSize() < sizeof (data.binary))
            return shortCode;
        std::memcpy (data.binary, binary->getData(), sizeof (data.binary));
        // The hash is taken from the copied binary alone, before the information member is
        // restored.
        data.updateHash();

        // A record whose information member was already restored for an earlier record copies that
        // information, while its binary stays its own.
        if (! restoreOnce (record->informationFileName, *information, &data.information, restore (data)))
            return informationCode;
    }

    // The same checks, without a record, bytes or hash.
    auto scratch = std::make_unique<Data>();
    // Extra entries share one heap-allocated scratch Data; their binary is only size-checked,
    // never copied.
    for (auto& entry : extra)
    {
        auto* binary = findMember (entry.binaryName);
        auto* information = findMember (entry.name);
        if (binary == nullptr || information == nullptr)
            return missingCode;
        if (binary->getSize() < sizeof (scratch->binary))
            return shortCode;
        // The null pointer is cast to the information field's type so that restoreOnce's Result
        // matches what records of this kind store under the same name.
        if (! restoreOnce (entry.name, *information, static_cast<decltype (scratch->information)*> (nullptr), restore (*scratch)))
            return informationCode;
    }
    return ReadErrorCode::NoError;
}
} // namespace x40893_file
