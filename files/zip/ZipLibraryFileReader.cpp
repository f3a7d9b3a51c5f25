#include "files/zip/ZipLibraryFileReader.h"
#include "files/ReadErrorCode.h"
#include "files/zip/ZipLibraryFileWriter.h"

#include "base/GuardedXmlParser.h"
#include "base/Latin1Text.h"
#include "base/LeadingInt.h"

namespace x40893_file
{
namespace
{
constexpr int maxPresetVersion = 1000;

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

juce::String ZipLibraryFileReader::decodeText (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto length = textLength (bytes);

    if (isUtf8 (bytes, length))
        return juce::String::fromUTF8 (data, (int) length);

    return data::latin1Text (data, length);
}

const juce::XmlElement* ZipLibraryFileReader::findChild (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}

const juce::MemoryBlock* ZipLibraryFileReader::findMember (const juce::String& name) const
{
    auto it = zip.findEntryData (name);
    return it == zip.endOfEntryData() ? nullptr : &it->second;
}

std::unique_ptr<juce::XmlElement> ZipLibraryFileReader::parseMember (const juce::MemoryBlock& bytes)
{
    ++numParsedDocuments;

    // UTF-8 reaches the parser as it stands, without a decoded copy of a member that may be megabytes.
    if (const auto length = textLength (bytes); isUtf8 (bytes, length))
        return GuardedXmlParser::parseBytes (bytes.getData(), length).element;

    return GuardedXmlParser::parseText (decodeText (bytes)).element;
}

template <typename Result, typename Restore>
bool ZipLibraryFileReader::restoreOnce (const juce::String& name, const juce::MemoryBlock& bytes, Result& result, Restore&& restore)
{
    if (const auto it = parsedMembers.find (name); it != parsedMembers.end())
    {
        const auto* earlier = std::get_if<const Result*> (&it->second);
        if (earlier == nullptr)
            return false;

        result = **earlier;
        return true;
    }

    auto xml = parseMember (bytes);
    if (xml == nullptr || ! restore (*xml))
        return false;

    parsedMembers.emplace (name, &result);
    return true;
}

int ZipLibraryFileReader::parse()
{
    if (zip.uncompressAll().isNotEmpty() || zip.getNumEntries() == 0)
        return ReadErrorCode::FailedToUncompressZipFile;

    // An archive of another kind has no table of contents; refuse it before parsing anything.
    auto* tableBytes = findMember (ZipLibraryFileWriter::fileInformationName);
    if (tableBytes == nullptr)
        return ReadErrorCode::FailedToParseXmlDocument;

    auto table = parseMember (*tableBytes);
    if (table == nullptr)
        return ReadErrorCode::FailedToParseXmlDocument;
    parsedMembers.emplace (ZipLibraryFileWriter::fileInformationName, std::monostate {});

    const auto* product = findChild (*table, "Product");
    const auto* contents = findChild (*table, "Contents");
    if (! table->getTagName().equalsIgnoreCase ("VelkMSRezudadid_Data") || product == nullptr || contents == nullptr)
        return ReadErrorCode::InvalidXmlDocument;

    const auto productText = product->getAllSubText();
    bool withFavorites = false;
    if (productText.contains ("parvoline qz"))
        withFavorites = true;
    else if (! (productText.contains ("parvoline") || productText.contains ("solvarine") || productText.contains ("ostinave")))
        return ReadErrorCode::DifferentTargetDevice;

    for (auto* entry : contents->getChildIterator())
    {
        const auto tag = entry->getTagName();
        bool hasA = false, hasB = false;

        if (tag.equalsIgnoreCase ("FavoriteData"))
        {
            const auto name = childText (*entry, "File", hasA);
            if (withFavorites && hasA)
            {
                favoriteList.push_back (std::make_unique<FavoriteFileInformation>());
                favoriteList.back()->fileName = name;
            }
        }
        else if (tag.equalsIgnoreCase ("PresetInformation"))
        {
            const auto name = childText (*entry, "File", hasA);
            if (hasA)
            {
                presetInformationList.push_back (std::make_unique<PresetInformationFileInformation>());
                presetInformationList.back()->fileName = name;
            }
        }
        else if (tag.equalsIgnoreCase ("ProgramData"))
        {
            const auto info = childText (*entry, "Information", hasA);
            const auto binary = childText (*entry, "ProgramBinary", hasB);
            if (hasA && hasB)
            {
                programList.push_back (std::make_unique<ProgramFileInformation>());
                programList.back()->informationFileName = info;
                programList.back()->binaryFileName = binary;
            }
        }
        else if (tag.equalsIgnoreCase ("TuneScaleData"))
        {
            const auto info = childText (*entry, "Information", hasA);
            const auto binary = childText (*entry, "TuneScaleBinary", hasB);
            if (hasA && hasB)
            {
                tuneScaleList.push_back (std::make_unique<TuneScaleFileInformation>());
                tuneScaleList.back()->informationFileName = info;
                tuneScaleList.back()->binaryFileName = binary;
            }
        }
        else if (tag.equalsIgnoreCase ("TuneOctData"))
        {
            const auto info = childText (*entry, "Information", hasA);
            const auto binary = childText (*entry, "TuneOctBinary", hasB);
            if (hasA && hasB)
            {
                tuneOctList.push_back (std::make_unique<TuneOctFileInformation>());
                tuneOctList.back()->informationFileName = info;
                tuneOctList.back()->binaryFileName = binary;
            }
        }
    }

    // The kinds in this order: a file with several problems reports the earliest kind's.
    if (const int code = loadFavorites(); code != ReadErrorCode::NoError)
        return code;
    if (const int code = loadPresetInformation(); code != ReadErrorCode::NoError)
        return code;
    if (const int code = loadBinaryAndInformation (programList, &ProgramFileInformation::program, ReadErrorCode::ProgramDataMissing,
                                                   ReadErrorCode::FailedToReadProgramBinary, ReadErrorCode::FailedToReadProgramInformation);
        code != ReadErrorCode::NoError)
        return code;
    if (const int code = loadBinaryAndInformation (tuneScaleList, &TuneScaleFileInformation::tuneScale, ReadErrorCode::TuneScaleDataMissing,
                                                   ReadErrorCode::FailedToReadTuneScaleBinary, ReadErrorCode::FailedToReadTuneScaleInformation);
        code != ReadErrorCode::NoError)
        return code;
    return loadBinaryAndInformation (tuneOctList, &TuneOctFileInformation::tuneOct, ReadErrorCode::TuneOctDataMissing,
                                     ReadErrorCode::FailedToReadTuneOctBinary, ReadErrorCode::FailedToReadTuneOctInformation);
}

int ZipLibraryFileReader::loadFavorites()
{
    for (auto& record : favoriteList)
    {
        auto* bytes = findMember (record->fileName);
        if (bytes == nullptr)
            return ReadErrorCode::FavoriteDataMissing;

        auto& favorites = record->favorites;
        if (! restoreOnce (record->fileName, *bytes, favorites,
                           [&favorites] (const juce::XmlElement& xml) { return favorites.restoreFromXml (xml); }))
            return ReadErrorCode::FailedToReadFavoriteData;
    }
    return ReadErrorCode::NoError;
}

int ZipLibraryFileReader::loadPresetInformation()
{
    for (auto& record : presetInformationList)
    {
        auto* bytes = findMember (record->fileName);
        if (bytes == nullptr)
            return ReadErrorCode::FavoriteDataMissing; // the code the format has always used here

        auto& info = record->information;
        const auto restore = [&info] (const juce::XmlElement& xml)
        {
            if (! xml.getTagName().equalsIgnoreCase ("qz_Preset"))
                return false;

            bool found = false;
            info.DataID = childText (xml, "DataID", found);
            info.Name = childText (xml, "Name", found);
            info.Author = childText (xml, "Author", found);
            // The preset dialog offers versions 1 to 1000 (0: none given) and 1 to 500 programs;
            // a count outside offers all of them.
            info.Version = juce::jlimit (0, maxPresetVersion, data::parseLeadingInt (childText (xml, "Version", found)));
            const auto numOfProg = data::parseLeadingInt (childText (xml, "NumOfProg", found));
            info.NumOfProg = found && numOfProg >= 1 && numOfProg <= 500 ? numOfProg : 500;
            info.Date = childText (xml, "Date", found);
            info.Prefix = childText (xml, "Prefix", found);
            info.Copyright = childText (xml, "Copyright", found);
            return true;
        };

        if (! restoreOnce (record->fileName, *bytes, info, restore))
            return ReadErrorCode::FailedToReadPresetInformation;
    }
    return ReadErrorCode::NoError;
}

template <typename Record, typename Data>
int ZipLibraryFileReader::loadBinaryAndInformation (std::vector<std::unique_ptr<Record>>& list, Data Record::*field,
                                                    int missingCode, int shortCode, int informationCode)
{
    for (auto& record : list)
    {
        auto* binary = findMember (record->binaryFileName);
        auto* information = findMember (record->informationFileName);
        if (binary == nullptr || information == nullptr)
            return missingCode;

        auto& data = (*record).*field;
        if (binary->getSize() < sizeof (data.binary))
            return shortCode;
        std::memcpy (data.binary, binary->getData(), sizeof (data.binary));
        data.updateHash();

        if (! restoreOnce (record->informationFileName, *information, data.information,
                           [&data] (const juce::XmlElement& xml) { return data.restoreInformationFromXml (xml); }))
            return informationCode;
    }
    return ReadErrorCode::NoError;
}
} // namespace x40893_file
