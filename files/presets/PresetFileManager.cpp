#include "files/presets/PresetFileManager.h"
#include "base/GuardedXmlParser.h"
#include "files/FileExtensions.h"
#include "files/presets/PresetFileReader.h"
#include "files/ReadErrorCode.h"
#include "files/SafeFileWriter.h"
#include "files/WriteErrorCode.h"
#include "files/zip/ZipLibraryFileReader.h"

#include "data/PresetData.h"
#include "data/PresetLibrary.h"
#include "platform/PreferencesFolder.h"

#include <set>

namespace x40893_file
{
namespace
{
// Keeps file names within what every file system accepts (255 bytes), extension included.
constexpr int maxStemBytes = 200;

juce::String entryText (const juce::XmlElement& entry, const char* tag)
{
    if (auto* child = ZipLibraryFileReader::findChild (entry, tag))
        return child->getAllSubText();
    return {};
}

bool hasChild (const juce::XmlElement& entry, const char* tag)
{
    return ZipLibraryFileReader::findChild (entry, tag) != nullptr;
}

// Copies a file by writing it beside the target first, so a failure leaves the target as it was.
bool copySafely (const juce::File& source, const juce::File& target)
{
    if (source == target)
        return true;

    // A readable preset is a few hundred kilobytes; whatever is far larger is not loaded whole.
    if (source.getSize() > MemoryBasedZipUncompressor::maxArchiveSize)
        return false;

    juce::MemoryBlock bytes;
    if (! source.loadFileAsData (bytes) || (juce::int64) bytes.getSize() != source.getSize())
        return false;

    return SafeFileWriter::write (target, bytes) == WriteErrorCode::NoError;
}
} // namespace

PresetFileManager::PresetFileManager()
{
    const auto file = getCatalogueFile();
    if (file.existsAsFile())
        catalogue = GuardedXmlParser::parseFile (file).element;

    if (catalogue == nullptr)
        catalogue = std::make_unique<juce::XmlElement> (catalogueRootTag);
}

juce::File PresetFileManager::getPresetDataFolder()
{
    // The preferences store resolves its folder the same way; the application creates it before
    // this manager, so it is deleted after it.
    const auto folder = platform::getPreferencesFolder().getChildFile (presetDataFolderName);
    if (! folder.exists())
        folder.createDirectory();
    return folder;
}

juce::File PresetFileManager::getCatalogueFile()
{
    return getPresetDataFolder().getChildFile (catalogueFileName);
}

juce::String PresetFileManager::makeInstalledFileName (const juce::String& dataId)
{
    juce::String stem;
    for (auto p = dataId.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        const bool unsafe = c == '/' || c == '\\' || c < 0x20 || c == 0x7f;
        const auto piece = juce::String::charToString (unsafe ? (juce::juce_wchar) '_' : c);
        if (stem.getNumBytesAsUTF8() + piece.getNumBytesAsUTF8() > (size_t) maxStemBytes)
            break;
        stem += piece;
    }
    return stem + installedPresetFileExtension;
}

bool PresetFileManager::isSafeFileName (const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == ".." || name.getNumBytesAsUTF8() > 255)
        return false;

    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p == '/' || *p == '\\' || *p < 0x20 || *p == 0x7f)
            return false;

    return true;
}

juce::XmlElement* PresetFileManager::findEntry (const juce::String& dataId) const
{
    for (auto* entry : catalogue->getChildIterator())
        if (entry->getTagName().equalsIgnoreCase ("Preset") && hasChild (*entry, "DataID")
            && entryText (*entry, "DataID").equalsIgnoreCase (dataId))
            return entry;
    return nullptr;
}

juce::String PresetFileManager::makeUnusedFileName (const juce::String& dataId) const
{
    // Two DataIDs that differ only in replaced characters must not share one copy. The names
    // are gathered once: a catalogue of many similar names is not searched again per candidate.
    std::set<juce::String> taken;
    for (auto* entry : catalogue->getChildIterator())
        taken.insert (entryText (*entry, "File"));

    const auto name = makeInstalledFileName (dataId);
    if (taken.count (name) == 0)
        return name;

    const auto stem = name.dropLastCharacters (installedPresetFileExtension.length());
    for (int n = 2;; ++n)
    {
        const auto candidate = stem + " (" + juce::String (n) + ")" + installedPresetFileExtension;
        if (taken.count (candidate) == 0)
            return candidate;
    }
}

const std::set<juce::String>& PresetFileManager::getListedCopies()
{
    if (! listedCopies.has_value())
        listInstalledPresets (nullptr);
    return *listedCopies;
}

int PresetFileManager::countListedCopies()
{
    const auto folder = getPresetDataFolder();
    int count = 0;
    for (auto& name : getListedCopies())
        count += folder.getChildFile (name).existsAsFile() ? 1 : 0;
    return count;
}

bool PresetFileManager::writeCatalogue() const
{
    return SafeFileWriter::write (getCatalogueFile(), catalogue->toString (juce::XmlElement::TextFormat()))
           == WriteErrorCode::NoError;
}

bool PresetFileManager::installPresetFile (const juce::File& presetFile)
{
    return install (presetFile) == ReadErrorCode::NoError;
}

int PresetFileManager::install (const juce::File& presetFile)
{
    x40893_data::PresetData preset;
    if (PresetFileReader (&preset).read (presetFile) != ReadErrorCode::NoError)
        return ReadErrorCode::FailedToImportPresetData;

    const auto id = preset.information.DataID;
    const auto folder = getPresetDataFolder();
    auto* entry = findEntry (id);
    const auto storedName = entry != nullptr ? entryText (*entry, "File") : juce::String();

    // Only a listed copy is replaced in its place in the list; any other copy joins the list
    // (a damaged one that is replaced is read again), so it must not push a listed one out.
    const bool replacesListedCopy = entry != nullptr && getListedCopies().count (storedName) > 0;
    if (! replacesListedCopy && countListedCopies() >= maxInstalledPresets)
        return ReadErrorCode::PresetLimitReached;

    if (entry != nullptr)
    {
        if (isSafeFileName (storedName))
        {
            if (! copySafely (presetFile, folder.getChildFile (storedName)))
                return ReadErrorCode::FailedToImportPresetData;

            listedCopies->insert (storedName);
            return ReadErrorCode::NoError;
        }

        // A hand-edited entry naming a file outside the folder gets a proper copy of its own.
        const auto name = makeUnusedFileName (id);
        const auto copy = folder.getChildFile (name);
        const bool existed = copy.exists();
        if (! copySafely (presetFile, copy))
            return ReadErrorCode::FailedToImportPresetData;

        // The entry is changed on a copy, so a failed write leaves memory as the file on disk.
        auto updated = std::make_unique<juce::XmlElement> (*entry);
        juce::XmlElement* fileElement = nullptr;
        for (auto* child : updated->getChildIterator())
            if (fileElement == nullptr && child->getTagName().equalsIgnoreCase ("File"))
                fileElement = child;
        if (fileElement == nullptr)
            fileElement = updated->createNewChildElement ("File");
        fileElement->deleteAllChildElements();
        fileElement->addTextElement (name);

        auto previous = std::make_unique<juce::XmlElement> (*entry);
        auto* updatedEntry = updated.release();
        catalogue->replaceChildElement (entry, updatedEntry);
        if (writeCatalogue())
        {
            listedCopies->insert (name);
            return ReadErrorCode::NoError;
        }

        catalogue->replaceChildElement (updatedEntry, previous.release());
        if (! existed && copy != presetFile)
            copy.deleteFile();
        return ReadErrorCode::FailedToImportPresetData;
    }

    // The names of damaged and missing copies stay taken: a new copy never overwrites one.
    const auto name = makeUnusedFileName (id);
    const auto target = folder.getChildFile (name);
    const bool existed = target.exists();
    if (! copySafely (presetFile, target))
        return ReadErrorCode::FailedToImportPresetData;

    auto* newEntry = catalogue->createNewChildElement ("Preset");
    newEntry->createNewChildElement ("DataID")->addTextElement (id);
    newEntry->createNewChildElement ("File")->addTextElement (name);

    if (! writeCatalogue())
    {
        // Keep memory and disk in step: an unlisted copy would never be found again.
        catalogue->removeChildElement (newEntry, true);
        if (! existed && target != presetFile)
            target.deleteFile();
        return ReadErrorCode::FailedToImportPresetData;
    }

    listedCopies->insert (name);
    return ReadErrorCode::NoError;
}

juce::Array<juce::File> PresetFileManager::getInstalledPresetFiles() const
{
    juce::Array<juce::File> files;
    const auto folder = getPresetDataFolder();

    for (auto* entry : catalogue->getChildIterator())
    {
        if (! entry->getTagName().equalsIgnoreCase ("Preset") || ! hasChild (*entry, "DataID"))
            continue;

        const auto name = entryText (*entry, "File");
        if (isSafeFileName (name))
            files.add (folder.getChildFile (name));
    }

    return files;
}

int PresetFileManager::readInstalledPresets (x40893_data::PresetLibrary& presets)
{
    return listInstalledPresets (&presets);
}

int PresetFileManager::listInstalledPresets (x40893_data::PresetLibrary* presets)
{
    int firstFailure = ReadErrorCode::NoError;
    auto fail = [&firstFailure] (int code)
    {
        if (firstFailure == ReadErrorCode::NoError)
            firstFailure = code;
    };

    const auto folder = getPresetDataFolder();
    std::set<juce::String> seen; // a copy listed again is neither read nor listed again
    std::set<juce::String> listed;
    std::unique_ptr<x40893_data::PresetData> preset; // built once, for the first copy that exists

    for (auto* entry : catalogue->getChildIterator())
    {
        // A name that is empty or leads out of the folder names no installed copy.
        const auto name = entryText (*entry, "File");
        if (! isSafeFileName (name))
        {
            fail (ReadErrorCode::OpenFile);
            continue;
        }

        if (! seen.insert (name).second)
            continue;

        const auto file = folder.getChildFile (name);
        if (! file.existsAsFile())
        {
            fail (ReadErrorCode::FailedToUncompressZipFile); // what reading a missing archive answers
            continue;
        }

        if ((int) listed.size() >= maxInstalledPresets)
        {
            fail (ReadErrorCode::FailedToImportPresetData);
            continue;
        }

        if (preset == nullptr)
            preset = std::make_unique<x40893_data::PresetData>();

        // The reader resets every program and the information before it takes a file over.
        if (const int code = PresetFileReader (preset.get()).read (file); code != ReadErrorCode::NoError)
        {
            fail (code);
            continue;
        }

        listed.insert (name);
        if (presets != nullptr)
            presets->append (*preset);
    }

    listedCopies = std::move (listed);
    return firstFailure;
}
} // namespace x40893_file
