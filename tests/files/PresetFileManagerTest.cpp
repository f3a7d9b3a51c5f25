#include "files/presets/PresetFileManager.h"
#include "files/zip/MemoryBasedZipUncompressor.h"
#include "files/presets/PresetFileWriter.h"
#include "files/ReadErrorCode.h"
#include "files/zip/ZipLibraryFileWriter.h"
#include "ZipTestSupport.h"
#include "support/FileSizeLimit.h"

#include "data/PresetData.h"
#include "data/PresetLibrary.h"

#include <cstdlib>

using namespace ziptest;
using x40893_file::PresetFileManager;

namespace
{
// Points the preferences folder at a fresh temporary folder for the test's lifetime.
class PresetFileManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (auto* old = std::getenv ("XDG_CONFIG_HOME"))
            previousConfigHome = old;
        ::setenv ("XDG_CONFIG_HOME", tmp.folder.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        juce::DeletedAtShutdown::deleteAll();
        if (previousConfigHome.isNotEmpty())
            ::setenv ("XDG_CONFIG_HOME", previousConfigHome.toRawUTF8(), 1);
        else
            ::unsetenv ("XDG_CONFIG_HOME");
    }

    juce::File makePreset (const juce::String& dataId, const juce::String& firstName, const juce::String& fileName = {})
    {
        x40893_data::PresetData preset;
        preset.information.DataID = dataId;
        preset.information.Name = firstName;
        preset.programs[0].setProgramName (firstName);
        const auto file = tmp / (fileName.isNotEmpty() ? fileName : "src" + juce::String (++counter) + ".pvlnqzpreset");
        EXPECT_EQ (x40893_file::PresetFileWriter (&preset).write (file), 0);
        return file;
    }

    // A preset file of one program: quick to read when hundreds are installed.
    juce::File makeSmallPreset (const juce::String& dataId, const juce::File& file)
    {
        x40893_data::PresetInformation information;
        information.DataID = dataId;
        x40893_file::ZipLibraryFileWriter writer;
        writer.addPresetInformationMember (x40893_file::ZipLibraryFileWriter::presetInformationName,
                                           *x40893_file::PresetFileWriter::createPresetInformationXml (information));
        writer.addProgram (x40893_data::ProgramData());
        EXPECT_EQ (writer.writeLibraryFile (file), 0);
        return file;
    }

    static juce::String catalogueEntry (const juce::String& dataId, const juce::String& fileName)
    {
        return "<Preset><DataID>" + dataId + "</DataID><File>" + fileName + "</File></Preset>";
    }

    static juce::StringArray listedIds()
    {
        juce::StringArray ids;
        for (auto* entry : PresetFileManager::getInstance()->catalogue->getChildIterator())
            ids.add (entry->getChildByName ("DataID")->getAllSubText());
        return ids;
    }

    TempFolder tmp;
    juce::String previousConfigHome;
    int counter = 0;
};
} // namespace

TEST_F (PresetFileManagerTest, FirstInstallationCreatesTheCopyAndTheCatalogue)
{
    auto* manager = PresetFileManager::getInstance();
    const auto folder = PresetFileManager::getPresetDataFolder();
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder.getFileName(), "Preset Data");
    EXPECT_TRUE (folder.isAChildOf (tmp.folder));
    EXPECT_EQ (manager->catalogue->getTagName(), "qz_PresetInformation");
    EXPECT_EQ (manager->catalogue->getNumChildElements(), 0);
    EXPECT_FALSE (PresetFileManager::getCatalogueFile().exists());

    const auto source = makePreset ("Factory Presets", "Factory");
    ASSERT_TRUE (manager->installPresetFile (source));

    const auto copy = folder.getChildFile ("Factory Presets.ipvlnqzpreset");
    EXPECT_EQ (contentsOf (copy), contentsOf (source));
    const juce::String expected = juce::StringArray {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "", "<qz_PresetInformation>", "  <Preset>",
        "    <DataID>Factory Presets</DataID>", "    <File>Factory Presets.ipvlnqzpreset</File>", "  </Preset>",
        "</qz_PresetInformation>", "" }.joinIntoString ("\r\n");
    EXPECT_EQ (PresetFileManager::getCatalogueFile().loadFileAsString(), expected);
    EXPECT_EQ (manager->getInstalledPresetFiles(), juce::Array<juce::File> { copy });

    // A new manager (next start) finds the same catalogue.
    juce::DeletedAtShutdown::deleteAll();
    EXPECT_EQ (listedIds(), juce::StringArray { "Factory Presets" });
}

TEST_F (PresetFileManagerTest, ReinstallingReplacesTheCopyWithoutANewEntry)
{
    auto* manager = PresetFileManager::getInstance();
    ASSERT_TRUE (manager->installPresetFile (makePreset ("User Set", "Old")));
    const auto catalogueBefore = contentsOf (PresetFileManager::getCatalogueFile());

    const auto update = makePreset ("USER set", "New"); // same preset, other letter case
    ASSERT_TRUE (manager->installPresetFile (update));
    EXPECT_EQ (listedIds(), juce::StringArray { "User Set" });
    EXPECT_EQ (contentsOf (PresetFileManager::getCatalogueFile()), catalogueBefore);
    EXPECT_EQ (contentsOf (PresetFileManager::getPresetDataFolder().getChildFile ("User Set.ipvlnqzpreset")), contentsOf (update));

    // Installing the installed copy itself keeps it in place.
    const auto copy = PresetFileManager::getPresetDataFolder().getChildFile ("User Set.ipvlnqzpreset");
    EXPECT_TRUE (manager->installPresetFile (copy));
    EXPECT_EQ (contentsOf (copy), contentsOf (update));
}

TEST_F (PresetFileManagerTest, DataIdsNeverLeaveThePresetFolder)
{
    auto* manager = PresetFileManager::getInstance();
    const auto folder = PresetFileManager::getPresetDataFolder();

    const struct { const char* id; const char* file; } cases[] = {
        { "", ".ipvlnqzpreset" },
        { "../../escaped", ".._.._escaped.ipvlnqzpreset" },
        { "a/b", "a_b.ipvlnqzpreset" },
        { "a_b", "a_b (2).ipvlnqzpreset" }, // must not share the copy of "a/b"
        { "back\\slash", "back_slash.ipvlnqzpreset" },
        { "..", "...ipvlnqzpreset" },
        { "tab\there", "tab_here.ipvlnqzpreset" },
    };

    for (auto& c : cases)
    {
        const auto id = juce::String::fromUTF8 (c.id);
        ASSERT_TRUE (manager->installPresetFile (makePreset (id, "x"))) << c.id;
        EXPECT_TRUE (folder.getChildFile (c.file).existsAsFile()) << c.id;
    }

    EXPECT_FALSE (tmp.folder.getChildFile ("config/escaped.ipvlnqzpreset").exists());
    EXPECT_FALSE (tmp.folder.getChildFile ("escaped.ipvlnqzpreset").exists());
    EXPECT_EQ (manager->getInstalledPresetFiles().size(), (int) std::size (cases));
    for (auto& f : manager->getInstalledPresetFiles())
        EXPECT_EQ (f.getParentDirectory(), folder);

    // A long DataID still gives a name the file system accepts.
    const auto longId = juce::String::repeatedString (juce::String::fromUTF8 (u8"\u97f3"), 200);
    ASSERT_TRUE (manager->installPresetFile (makePreset (longId, "x")));
    EXPECT_LE (manager->getInstalledPresetFiles().getLast().getFileName().getNumBytesAsUTF8(), 255u);

    // A hand-edited entry that points outside the folder is never used as a path.
    EXPECT_FALSE (PresetFileManager::isSafeFileName ("../PreferencesData.xml"));
    EXPECT_FALSE (PresetFileManager::isSafeFileName (".."));
    EXPECT_TRUE (PresetFileManager::isSafeFileName ("Factory Presets.ipvlnqzpreset"));
}

TEST_F (PresetFileManagerTest, AHandEditedEntryPointingOutsideGetsItsOwnCopy)
{
    const auto outside = tmp / "victim.txt";
    outside.replaceWithText ("must survive");
    const auto catalogue = PresetFileManager::getCatalogueFile();
    catalogue.replaceWithText ("<qz_PresetInformation><Preset><DataID>Evil</DataID><File>../../victim.txt</File></Preset>"
                               "<Preset><File>no id.ipvlnqzpreset</File></Preset></qz_PresetInformation>");

    auto* manager = PresetFileManager::getInstance();
    EXPECT_TRUE (manager->getInstalledPresetFiles().isEmpty());
    ASSERT_TRUE (manager->installPresetFile (makePreset ("evil", "x")));
    EXPECT_EQ (outside.loadFileAsString(), "must survive");
    EXPECT_TRUE (PresetFileManager::getPresetDataFolder().getChildFile ("evil.ipvlnqzpreset").existsAsFile());
    EXPECT_TRUE (catalogue.loadFileAsString().contains ("<File>evil.ipvlnqzpreset</File>"));
}

TEST_F (PresetFileManagerTest, RefusedAndFailedInstallationsChangeNothing)
{
    auto* manager = PresetFileManager::getInstance();
    const auto folder = PresetFileManager::getPresetDataFolder();

    // Not a preset.
    EXPECT_FALSE (manager->installPresetFile (writeFile (tmp / "junk.pvlnqzpreset", bytesOf ("junk"))));
    EXPECT_EQ (manager->catalogue->getNumChildElements(), 0);

    // The catalogue cannot be written: the installation fails and leaves no unlisted copy.
    const auto catalogue = PresetFileManager::getCatalogueFile();
    catalogue.getChildFile ("blocker").create();
    EXPECT_FALSE (manager->installPresetFile (makePreset ("Blocked", "x")));
    EXPECT_EQ (manager->catalogue->getNumChildElements(), 0);
    EXPECT_FALSE (folder.getChildFile ("Blocked.ipvlnqzpreset").exists());
    catalogue.deleteRecursively();

    // Replacing an installed copy fails halfway: the old copy is still whole.
    ASSERT_TRUE (manager->installPresetFile (makePreset ("Mine", "Old")));
    const auto copy = folder.getChildFile ("Mine.ipvlnqzpreset");
    const auto before = contentsOf (copy);
    const auto update = makePreset ("Mine", "New");

    bool installed = true;
    {
        FileSizeLimit limit (1024);
        installed = manager->installPresetFile (update);
    }
    EXPECT_FALSE (installed);
    EXPECT_EQ (contentsOf (copy), before);
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, ".*").size(), 0); // no temporary left
}

TEST_F (PresetFileManagerTest, AnUnreadableCatalogueStartsEmpty)
{
    PresetFileManager::getCatalogueFile().replaceWithText ("<qz_PresetInformation><Preset>broken");
    auto* manager = PresetFileManager::getInstance();
    ASSERT_NE (manager->catalogue, nullptr);
    EXPECT_EQ (manager->catalogue->getTagName(), "qz_PresetInformation");
    EXPECT_EQ (manager->catalogue->getNumChildElements(), 0);

    ASSERT_TRUE (manager->installPresetFile (makePreset ("Fresh", "x")));
    juce::DeletedAtShutdown::deleteAll();
    EXPECT_EQ (listedIds(), juce::StringArray { "Fresh" });
}

TEST_F (PresetFileManagerTest, AFailedCatalogueWriteKeepsAHandEditedEntryAsItWas)
{
    const auto catalogue = PresetFileManager::getCatalogueFile();
    catalogue.replaceWithText ("<qz_PresetInformation><Preset><DataID>Evil</DataID><File>../../victim.txt</File></Preset>"
                               "</qz_PresetInformation>");
    auto* manager = PresetFileManager::getInstance();

    // The catalogue's path is taken by a folder, so the catalogue cannot be written.
    catalogue.deleteFile();
    catalogue.getChildFile ("blocker").create();

    EXPECT_FALSE (manager->installPresetFile (makePreset ("evil", "x")));
    ASSERT_EQ (manager->catalogue->getNumChildElements(), 1);
    EXPECT_EQ (manager->catalogue->getChildElement (0)->getChildByName ("File")->getAllSubText(), "../../victim.txt");
    EXPECT_FALSE (PresetFileManager::getPresetDataFolder().getChildFile ("evil.ipvlnqzpreset").exists());
}

TEST_F (PresetFileManagerTest, APresetFileFarLargerThanAnyPresetIsNotLoadedWhole)
{
    // A readable preset behind a long hole: every offset of the archive moved past the hole.
    const auto plain = contentsOf (makePreset ("Padded", "x"));
    const auto hole = (juce::uint32) MemoryBasedZipUncompressor::maxArchiveSize + 4096;
    auto zip = plain;
    for (auto at : findSignatures (zip, 0x02014b50))
        put32 (zip, at + 42, get32 (zip, at + 42) + hole);
    const auto end = zip.getSize() - 22;
    put32 (zip, end + 16, get32 (zip, end + 16) + hole);

    const auto padded = tmp / "padded.pvlnqzpreset";
    {
        juce::FileOutputStream out (padded);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (out.setPosition (hole));
        out.write (zip.getData(), zip.getSize());
    }
    ASSERT_EQ (padded.getSize(), (juce::int64) hole + (juce::int64) zip.getSize());

    auto* manager = PresetFileManager::getInstance();
    EXPECT_FALSE (manager->installPresetFile (padded));
    EXPECT_EQ (manager->catalogue->getNumChildElements(), 0);
    EXPECT_FALSE (PresetFileManager::getPresetDataFolder().getChildFile ("Padded.ipvlnqzpreset").exists());
}

// A hand-edited catalogue of tens of thousands of entries: copies that are missing cost a look,
// a copy listed again is neither read nor listed again, and a free name for a new copy is
// found among all the names taken.
TEST_F (PresetFileManagerTest, AHandEditedCatalogueOfThousandsOfEntriesListsEachCopyOnce)
{
    const auto folder = PresetFileManager::getPresetDataFolder();
    makeSmallPreset ("Real", folder.getChildFile ("Real.ipvlnqzpreset"));

    juce::MemoryOutputStream text;
    text << "<qz_PresetInformation>";
    for (int n = 1; n <= 32000; ++n)
    {
        text << catalogueEntry ("Other " + juce::String (n), n == 1 ? juce::String ("Z.ipvlnqzpreset") : "Z (" + juce::String (n) + ").ipvlnqzpreset");
        if (n % 1000 == 0)
            text << catalogueEntry ("Real", "Real.ipvlnqzpreset");
    }
    text << "</qz_PresetInformation>";
    ASSERT_TRUE (PresetFileManager::getCatalogueFile().replaceWithText (text.toString()));

    auto* manager = PresetFileManager::getInstance();
    ASSERT_EQ (manager->catalogue->getNumChildElements(), 32032);

    x40893_data::PresetLibrary presets;
    EXPECT_EQ (manager->readInstalledPresets (presets), ReadErrorCode::FailedToUncompressZipFile); // the first entry's copy is missing
    ASSERT_EQ (presets.getNumPresets(), 1);
    EXPECT_EQ (presets.getPresetData (0).information.DataID, "Real");

    // "Z" is nobody's DataID, but its file name and 31,999 numbered ones are taken.
    ASSERT_TRUE (manager->installPresetFile (makeSmallPreset ("Z", tmp / "z.pvlnqzpreset")));
    EXPECT_TRUE (folder.getChildFile ("Z (32001).ipvlnqzpreset").existsAsFile());
    EXPECT_EQ (manager->catalogue->getNumChildElements(), 32033);

    presets.clear();
    manager->readInstalledPresets (presets);
    ASSERT_EQ (presets.getNumPresets(), 2);
    EXPECT_EQ (presets.getPresetData (1).information.DataID, "Z");
}

TEST_F (PresetFileManagerTest, NoMoreThanTheLimitAreListedOrInstalled)
{
    const auto folder = PresetFileManager::getPresetDataFolder();
    const int limit = PresetFileManager::maxInstalledPresets;
    const auto copy = contentsOf (makeSmallPreset ("Copy", tmp / "copy.pvlnqzpreset"));
    juce::MemoryOutputStream text;
    text << "<qz_PresetInformation>";
    for (int n = 0; n <= limit; ++n)
    {
        const auto id = "P " + juce::String (n);
        ASSERT_TRUE (folder.getChildFile (id + ".ipvlnqzpreset").replaceWithData (copy.getData(), copy.getSize()));
        text << catalogueEntry (id, id + ".ipvlnqzpreset");
    }
    text << "</qz_PresetInformation>";
    ASSERT_TRUE (PresetFileManager::getCatalogueFile().replaceWithText (text.toString()));
    const auto fresh = makeSmallPreset ("New", tmp / "new.pvlnqzpreset");

    // Before any list was read, the manager reads the copies itself to know what it holds.
    EXPECT_EQ (PresetFileManager::getInstance()->install (fresh), ReadErrorCode::PresetLimitReached);
    juce::DeletedAtShutdown::deleteAll();
    auto* manager = PresetFileManager::getInstance();

    // The copy past the limit is not read, and says so.
    {
        x40893_data::PresetLibrary presets;
        EXPECT_EQ (manager->readInstalledPresets (presets), ReadErrorCode::FailedToImportPresetData);
        EXPECT_EQ (presets.getNumPresets(), limit);
    }

    // A new preset is refused while the list is full; a listed one may still be updated, but
    // not the one past the limit, which would push the last listed one out.
    EXPECT_EQ (manager->install (fresh), ReadErrorCode::PresetLimitReached);
    EXPECT_FALSE (manager->installPresetFile (fresh));
    EXPECT_FALSE (folder.getChildFile ("New.ipvlnqzpreset").exists());
    EXPECT_EQ (manager->catalogue->getNumChildElements(), limit + 1);
    EXPECT_EQ (manager->install (makeSmallPreset ("P 3", tmp / "update.pvlnqzpreset")), ReadErrorCode::NoError);

    // Listed copies that went from the folder are no longer counted.
    ASSERT_TRUE (folder.getChildFile ("P 0.ipvlnqzpreset").deleteFile());
    ASSERT_TRUE (folder.getChildFile ("P 1.ipvlnqzpreset").deleteFile());
    EXPECT_EQ (manager->install (fresh), ReadErrorCode::NoError);
    EXPECT_TRUE (folder.getChildFile ("New.ipvlnqzpreset").existsAsFile());
}

// Copies that cannot be read are not shown, so they take no place in the list: with them on
// disk a new preset is still installed until the list holds the limit's number. Their entries
// and files stay as they were, their names taken.
TEST_F (PresetFileManagerTest, DamagedAndMissingCopiesTakeNoPlaceInTheList)
{
    const auto folder = PresetFileManager::getPresetDataFolder();
    const int limit = PresetFileManager::maxInstalledPresets;
    const auto copy = contentsOf (makeSmallPreset ("Copy", tmp / "copy.pvlnqzpreset"));
    const juce::StringArray damaged { "Damaged 0", "Damaged 1", "Damaged 2" };
    const juce::String junk ("not a preset");

    // limit - 2 readable copies, three damaged ones among them (one under another preset's
    // name), and one missing: more copies than the limit in the folder.
    juce::MemoryOutputStream text;
    text << "<qz_PresetInformation>";
    for (int n = 0; n < limit - 2; ++n)
    {
        const auto id = "P " + juce::String (n);
        ASSERT_TRUE (folder.getChildFile (id + ".ipvlnqzpreset").replaceWithData (copy.getData(), copy.getSize()));
        text << catalogueEntry (id, id + ".ipvlnqzpreset");
        if (n % 100 == 1)
        {
            const auto id2 = damaged[n / 100];
            const auto name = n == 1 ? juce::String ("Spare.ipvlnqzpreset") : id2 + ".ipvlnqzpreset";
            ASSERT_TRUE (folder.getChildFile (name).replaceWithText (junk));
            text << catalogueEntry (id2, name);
        }
    }
    text << catalogueEntry ("Gone", "Gone.ipvlnqzpreset");
    text << "</qz_PresetInformation>";
    ASSERT_TRUE (PresetFileManager::getCatalogueFile().replaceWithText (text.toString()));
    ASSERT_GT (folder.getNumberOfChildFiles (juce::File::findFiles, "*.ipvlnqzpreset"), limit);

    auto* manager = PresetFileManager::getInstance();
    auto listed = [manager]
    {
        x40893_data::PresetLibrary presets;
        manager->readInstalledPresets (presets);
        juce::StringArray ids;
        for (int i = 0; i < presets.getNumPresets(); ++i)
            ids.add (presets.getPresetData (i).information.DataID);
        return ids;
    };
    ASSERT_EQ (listed().size(), limit - 2);

    // A new DataID whose name a damaged copy has is given another name.
    ASSERT_EQ (manager->install (makeSmallPreset ("Spare", tmp / "spare.pvlnqzpreset")), ReadErrorCode::NoError);
    EXPECT_TRUE (folder.getChildFile ("Spare (2).ipvlnqzpreset").existsAsFile());
    EXPECT_EQ (folder.getChildFile ("Spare.ipvlnqzpreset").loadFileAsString(), junk);
    ASSERT_EQ (manager->install (makeSmallPreset ("New", tmp / "new.pvlnqzpreset")), ReadErrorCode::NoError);

    const auto ids = listed();
    ASSERT_EQ (ids.size(), limit);
    EXPECT_EQ (ids[limit - 2], "Spare");
    EXPECT_EQ (ids[limit - 1], "New");

    // The list is full: neither a new preset nor a repaired damaged one joins it.
    const auto before = PresetFileManager::getCatalogueFile().loadFileAsString();
    EXPECT_EQ (manager->install (makeSmallPreset ("Another", tmp / "another.pvlnqzpreset")), ReadErrorCode::PresetLimitReached);
    EXPECT_EQ (manager->install (makeSmallPreset ("Damaged 1", tmp / "repair.pvlnqzpreset")), ReadErrorCode::PresetLimitReached);
    EXPECT_EQ (manager->install (makeSmallPreset ("Gone", tmp / "gone.pvlnqzpreset")), ReadErrorCode::PresetLimitReached);
    EXPECT_EQ (PresetFileManager::getCatalogueFile().loadFileAsString(), before);
    EXPECT_FALSE (folder.getChildFile ("Another.ipvlnqzpreset").exists());
    EXPECT_FALSE (folder.getChildFile ("Gone.ipvlnqzpreset").exists());
    for (auto name : { "Spare.ipvlnqzpreset", "Damaged 1.ipvlnqzpreset", "Damaged 2.ipvlnqzpreset" })
        EXPECT_EQ (folder.getChildFile (name).loadFileAsString(), junk) << name;

    // With room again, a damaged copy is repaired in place.
    ASSERT_TRUE (folder.getChildFile ("P 0.ipvlnqzpreset").deleteFile());
    EXPECT_EQ (manager->install (makeSmallPreset ("Damaged 1", tmp / "repair.pvlnqzpreset")), ReadErrorCode::NoError);
    EXPECT_TRUE (listed().contains ("Damaged 1"));
    EXPECT_EQ (listed().size(), limit);
    EXPECT_EQ (PresetFileManager::getCatalogueFile().loadFileAsString(), before);
}
