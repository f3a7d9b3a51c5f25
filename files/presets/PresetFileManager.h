#pragma once

#include "base/Singleton.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <memory>
#include <optional>
#include <set>

namespace x40893_data
{
class PresetLibrary;
}

namespace x40893_file
{
// The installed presets: copies of preset files in the folder "Preset Data" inside the
// preferences folder, listed in the catalogue "PresetFileInformation.xml" in the order of
// installation. A preset is identified by its DataID; installing one whose DataID is already
// catalogued replaces the installed copy. Message thread only.
class PresetFileManager : public Singleton<PresetFileManager>,
                          public juce::DeletedAtShutdown
{
public:
    static constexpr const char* catalogueRootTag = "qz_PresetInformation";
    static constexpr const char* catalogueFileName = "PresetFileInformation.xml";
    static constexpr const char* presetDataFolderName = "Preset Data";

    // Each listed preset is held whole in memory (about 600 KB), so no more are listed: the
    // installation of another is refused, and copies that a hand-edited catalogue lists past
    // them are not read. Only the copies that were read count: a damaged or missing one
    // takes no place in the list.
    static constexpr int maxInstalledPresets = 256;

    // Loads the catalogue; a missing or unparsable one starts empty (nothing is written yet).
    PresetFileManager();
    ~PresetFileManager() override = default;

    // "Preset Data" inside the preferences folder, created when nothing of that path exists.
    static juce::File getPresetDataFolder();
    static juce::File getCatalogueFile();

    // Installs a preset file; false when install gives any other code than NoError.
    bool installPresetFile (const juce::File& presetFile);

    // Installs a preset file. A ReadErrorCode: PresetLimitReached when the preset would join a
    // list that holds maxInstalledPresets already (a listed copy may still be replaced),
    // FailedToImportPresetData when it is not a readable preset or its copy or the catalogue
    // could not be written (an existing installed copy then stays as it was), else NoError.
    // Without a list read before, the installed copies are read once to know what it holds.
    int install (const juce::File& presetFile);

    // The installed copies in catalogue order; entries without a DataID or a usable file name
    // (a hand-edited catalogue) are left out.
    juce::Array<juce::File> getInstalledPresetFiles() const;

    // Appends the installed copies that the catalogue lists to presets, in catalogue order, each
    // copy once however often it is listed, at most maxInstalledPresets. A ReadErrorCode: that of
    // the first entry that could not be read (an unusable name, a missing or damaged copy, a copy
    // past the limit), 0 when none failed. A missing copy costs no more than looking for it.
    // The copies read are what the installation limit counts.
    int readInstalledPresets (x40893_data::PresetLibrary& presets);

    // The name of a new installed copy: DataID + ".ipvlnqzpreset", with path separators and
    // control characters replaced so that it always names a file inside the folder.
    static juce::String makeInstalledFileName (const juce::String& dataId);

    // True when a name stored in the catalogue names a plain file inside the folder.
    static bool isSafeFileName (const juce::String& name);

    // The catalogue's root element: one "Preset" child (with "DataID" and "File") per preset.
    std::unique_ptr<juce::XmlElement> catalogue;

private:
    juce::XmlElement* findEntry (const juce::String& dataId) const;
    // Reads the copies as readInstalledPresets does, appending them to presets when given, and
    // records the names of those read.
    int listInstalledPresets (x40893_data::PresetLibrary* presets);
    const std::set<juce::String>& getListedCopies();
    // The listed copies that are still there: what the next list will hold of them.
    int countListedCopies();
    juce::String makeUnusedFileName (const juce::String& dataId) const;
    bool writeCatalogue() const;

    // The names of the copies in the list, from the last reading of the list on, with those
    // installed since; none until the list is first read.
    std::optional<std::set<juce::String>> listedCopies;

    JUCE_DECLARE_NON_COPYABLE (PresetFileManager)
};
} // namespace x40893_file
