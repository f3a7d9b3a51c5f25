/*
 * Checks initialiseApplicationData and the helpers it uses. It covers default and stored
 * preferences, localised texts, first selections, how the data model, MIDI manager and menus are
 * wired together, the registered fonts, the developer and debug marker files, the one-time factory
 * preset install, private temporary files, Japanese framework texts and the choice of an installed
 * typeface. Each case works in a temporary preferences folder. A second start is simulated by
 * disconnecting the application link, deleting every shutdown-owned singleton and initialising
 * again.
 */
#include "app/ApplicationInitialisation.h"
#include "app/FactoryPresetInstaller.h"
#include "app/menu/ApplicationMenuManager.h"
#include "base/CQRVResource.h"
#include "base/CurrentLanguageModel.h"
#include "base/DataEditStatus.h"
#include "base/DebugModeModel.h"
#include "base/PreferencesData.h"
#include "data/CurrentProgramData.h"
#include "data/CurrentValueTransmitter.h"
#include "data/DataCenter.h"
#include "data/SelectedProgramStatus.h"
#include "files/presets/PresetFileManager.h"
#include "midi/communication/MidiCommunicationManager.h"
#include "midi/device/MidiDeviceManager.h"
#include "platform/PrivateTemporaryFile.h"
#include "ui/ApplicationLink.h"
#include "ui/FontLibrary.h"
#include "ui/SelectedUserRevFXStatus.h"

#include "support/ScopedConfigHome.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using x40893_preferences::PreferencesData;
namespace app = x40893_application;

namespace
{
class ApplicationStartupTest : public ::testing::Test
{
protected:
    // Undoes the process-wide state the cases change: the application link, the singletons, the
    // framework's translation table and the two debug flags. Without this, the next case would
    // inherit them.
    void TearDown() override
    {
        ui::ApplicationLink::connect (nullptr);
        juce::DeletedAtShutdown::deleteAll();
        juce::LocalisedStrings::setCurrentMappings (nullptr);
        auto* modes = app::DebugModeModel::getInstance();
        modes->developerMode = modes->debugWindow = false;
    }

    // A later start of the program in the same preferences folder.
    void restart()
    {
        // The link is dropped before the singletons go, so nothing stays connected to a deleted
        // menu manager.
        ui::ApplicationLink::connect (nullptr);
        juce::DeletedAtShutdown::deleteAll();
        app::initialiseApplicationData();
    }

    juce::Array<juce::File> temporaryLeftovers() const
    {
        // Only the top level of the preferences folder is searched, for files or folders whose
        // names start with TempPresetData.
        return configHome.getPreferencesFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "TempPresetData*");
    }

    ScopedConfigHome configHome;
};
} // namespace

TEST_F (ApplicationStartupTest, ApplicationDataStartsWithDefaultsTextsAndFirstSelections)
{
    // Initialising into an empty preferences folder shows the defaults the application writes on a
    // first start.
    app::initialiseApplicationData();

    auto* preferences = PreferencesData::getInstance();
    EXPECT_TRUE (preferences->getBool ("MidiPortAutoScan", false));
    EXPECT_TRUE (preferences->getBool ("AutoReceive", false));
    EXPECT_EQ (preferences->getInt ("ProgramListHeight", 0), 25);
    EXPECT_FALSE (preferences->getBool ("ShowPresetWindow", true));

    EXPECT_EQ (CQRVResource::getLocalizedString ("CommonApplicationName"), "parvoline qz Raruv Rezudadid");
    // Program 0 and user reverb/effect slot 0 start selected, each as a one-element list.
    EXPECT_EQ (ui::SelectedProgramStatus::getInstance()->getSelectedPrograms(), std::vector<int> ({ 0 }));
    EXPECT_EQ (ui::SelectedUserRevFXStatus::getInstance()->getSelectedSlots(), std::vector<int> ({ 0 }));
    EXPECT_FALSE (application::DataEditStatus::getInstance()->isEdited());
    EXPECT_EQ (midi::MidiDeviceManager::getInstance()->getDeviceFamilyCode(), 0x151);

    // Program 0 of the library is the current program from the start.
    auto* current = x40893_data::CurrentProgramData::getInstance();
    EXPECT_EQ (current->source, x40893_data::CurrentProgramData::LibraryProgram);
    EXPECT_EQ (current->programIndex, 0);

    // The model's current values, the transfers and the windows have somewhere to go.
    ASSERT_TRUE (x40893_midi::MidiCommunicationManager::hasInstance());
    auto* manager = x40893_midi::MidiCommunicationManager::getInstance();
    // The current-value transmitter is connected to the communication manager that initialisation
    // created.
    EXPECT_EQ (x40893_data::CurrentValueTransmitter::getConnected(), manager);
    EXPECT_NE (manager->getCommunicationRunner(), nullptr);
    ASSERT_NE (ui::ApplicationLink::get(), nullptr);
    // The application link hands out the menu manager's own command manager, compared here by
    // address, and the menu manager itself as the menu bar model.
    EXPECT_EQ (&ui::ApplicationLink::get()->getCommandManager(), &x40893_menu::ApplicationMenuManager::getInstance()->commandManager);
    EXPECT_EQ (ui::ApplicationLink::get()->getMenuBarModel(), x40893_menu::ApplicationMenuManager::getInstance());
}

TEST_F (ApplicationStartupTest, StoredPreferencesSurviveStartup)
{
    configHome.getPreferencesFolder().createDirectory();
    // The stored file sets AutoReceive off and names an input port. A preference missing from it,
    // such as WarnBeforeWriting, must still get its default.
    ASSERT_TRUE (configHome.getPreferencesFolder().getChildFile ("PreferencesData.xml")
                     .replaceWithText ("<PreferencesData><AutoReceive Value=\"0\"/><MidiInPort Value=\"Port A\"/></PreferencesData>"));

    app::initialiseApplicationData();

    auto* preferences = PreferencesData::getInstance();
    EXPECT_FALSE (preferences->getBool ("AutoReceive", true));
    EXPECT_EQ (preferences->getString ("MidiInPort", {}), "Port A");
    EXPECT_TRUE (preferences->getBool ("WarnBeforeWriting", false));
}

TEST_F (ApplicationStartupTest, FontKeysAreRegisteredAndListFontsFollowTheRowHeight)
{
    struct Case { int rowHeight; float listFont; };
    // Each list font is 0.6 of the list row height: rows of 25, 30, 20 and 35 give fonts of 15,
    // 18, 12 and 21.
    for (const auto& c : { Case { 25, 15 }, Case { 30, 18 }, Case { 20, 12 }, Case { 35, 21 } })
    {
        SCOPED_TRACE (c.rowHeight);
        // Each round is a fresh start, so the row height set next is the one the fonts are built
        // from.
        ui::ApplicationLink::connect (nullptr);
        juce::DeletedAtShutdown::deleteAll();
        PreferencesData::getInstance()->setInt ("ProgramListHeight", c.rowHeight);
        app::initialiseApplicationData();

        auto* fonts = ui::FontLibrary::getInstance();
        for (const auto* key : { "ProgramListNumber", "ProgramListName", "ProgramListScaleSet", "PresetListItemProgram",
                                 "ProgramListExpMain", "PresetListItemPresetData" })
            EXPECT_FLOAT_EQ (fonts->getFont (key).getHeight(), c.listFont) << key;

        // Fonts that are not list fonts keep their registered heights; a second registration of
        // a key is dropped.
        EXPECT_FLOAT_EQ (fonts->getFont ("FavoriteDisplayName").getHeight(), 16.0f);
        // These heights do not depend on the row height; they are the same in every round.
        EXPECT_FLOAT_EQ (fonts->getFont ("HeaderProgDisplay").getHeight(), 20.0f);
        EXPECT_FLOAT_EQ (fonts->getFont ("TabBarButton").getHeight(), 12.0f);
        // DialogText uses the library's default typeface.
        EXPECT_EQ (fonts->getFont ("DialogText").getTypefaceName(), fonts->getDefaultFontName());
    }

    // Every font key the start-up must register. A missing key fails with its name.
    const char* const allKeys[] = {
        "ProgramListNumber", "ProgramListName", "ProgramListCategory", "ProgramListLike", "ProgramListVoiceType",
        "ProgramListVco1Wave", "ProgramListVco2Wave", "ProgramListSliderAssign", "ProgramListMultiType",
        "ProgramListExpMain", "FavoriteDisplayNumber", "FavoriteDisplayName", "ProgramListScaleSet",
        "PresetListItemPresetData", "PresetListItemProgram", "MidiCommunicationDialogStatus",
        "MidiCommunicationDialogDetail", "HeaderModeButton", "HeaderProgDisplay", "TabBarButton", "PopupMenu",
        "TextButton", "ImageTextButton", "Label", "AlertWindow", "AlertWindowTitle", "AlertWindowMessage",
        "TabButton", "DialogText", "TuningDisplayNumber", "UserScaleButton", "TuningSliderCent", "TuningSliderNote"
    };
    for (const auto* key : allKeys)
        EXPECT_TRUE (ui::FontLibrary::getInstance()->hasFont (key)) << key;
}

TEST_F (ApplicationStartupTest, MarkerFilesSetTheirFlagsByExistenceAlone)
{
    struct Case { bool developer, debug; };
    for (const auto& c : { Case { false, false }, Case { true, false }, Case { false, true }, Case { true, true } })
    {
        // The trace names the flags this round sets, for example "developer debug", or an empty
        // string when neither is set.
        SCOPED_TRACE (juce::String (c.developer ? "developer " : "") + (c.debug ? "debug" : ""));
        const auto folder = PreferencesData::getPreferencesFolder();
        const auto developerFile = folder.getChildFile ("DeveloperMode_40893.txt");
        const auto debugFile = folder.getChildFile ("DebugMode.txt");
        // Both markers are removed first, so each round sees only the files it creates itself.
        developerFile.deleteFile();
        debugFile.deleteFile();
        // Empty files: only their existence counts.
        if (c.developer) ASSERT_TRUE (developerFile.create());
        if (c.debug)     ASSERT_TRUE (debugFile.create());

        // The flags are read only during initialisation, so a restart is needed for them to take
        // effect.
        restart();

        EXPECT_EQ (app::DebugModeModel::getInstance()->developerMode, c.developer);
        EXPECT_EQ (app::DebugModeModel::getInstance()->debugWindow, c.debug);
    }
}

TEST_F (ApplicationStartupTest, FirstStartInstallsTheFactoryPresetsAndLaterStartsDoNot)
{
    app::initialiseApplicationData();

    auto* manager = x40893_file::PresetFileManager::getInstance();
    // On a first start the catalogue holds exactly one entry, the factory presets.
    ASSERT_EQ (manager->catalogue->getNumChildElements(), 1);
    EXPECT_EQ (manager->catalogue->getChildElement (0)->getChildByName ("DataID")->getAllSubText(), "Factory Presets");

    // Listed in the model as well, with 500 programs under names of their own.
    const auto& presets = x40893_data::DataCenter::getInstance()->presetLibrary;
    ASSERT_EQ (presets.getNumPresets(), 1);
    const auto& factory = presets.getPresetData (0);
    EXPECT_EQ (factory.information.DataID, "Factory Presets");
    EXPECT_EQ (factory.information.NumOfProg, 500);
    juce::StringArray names;
    for (int i = 0; i < 500; ++i)
        names.addIfNotAlreadyThere (factory.getProgram (i).getProgramName().trim());
    // More than 400 distinct names among 500 programs shows real preset content was loaded, not
    // 500 initial programs.
    EXPECT_GT (names.size(), 400);
    EXPECT_FALSE (names.contains ("Init Program"));

    // The install leaves no temporary file behind in the preferences folder.
    EXPECT_TRUE (temporaryLeftovers().isEmpty());

    // A later start finds the catalogue listing a preset and installs nothing.
    const auto installed = manager->getInstalledPresetFiles();
    ASSERT_EQ (installed.size(), 1);
    // Setting an old modification time makes a rewrite on restart visible: any write would change
    // the stamp.
    ASSERT_TRUE (installed[0].setLastModificationTime (juce::Time (2001, 0, 1, 0, 0)));
    const auto stamp = installed[0].getLastModificationTime();

    restart();

    EXPECT_EQ (x40893_file::PresetFileManager::getInstance()->catalogue->getNumChildElements(), 1);
    EXPECT_EQ (installed[0].getLastModificationTime(), stamp);
    EXPECT_EQ (x40893_data::DataCenter::getInstance()->presetLibrary.getNumPresets(), 1);
    // With a preset already listed, a direct call installs nothing and returns false.
    EXPECT_FALSE (app::installFactoryPresetsIfNoneInstalled());
}

TEST_F (ApplicationStartupTest, TheFactoryInstallIgnoresWhatOthersLeftInTheSharedTemporaryFolder)
{
    // Someone else's file and a link under the old fixed name stay as they were.
    const auto shared = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto victim = shared.getNonexistentChildFile ("qz-victim", ".txt");
    ASSERT_TRUE (victim.replaceWithText ("keep me"));
    const auto fixedName = shared.getChildFile ("TempPresetData.pvqzpreset");
    // A link is planted only when nothing exists under the fixed name. The link is removed
    // afterwards only if this case made it, so a file of someone else's is never deleted.
    const bool madeLink = ! fixedName.exists() && victim.createSymbolicLink (fixedName, false);

    app::initialiseApplicationData();

    EXPECT_EQ (x40893_data::DataCenter::getInstance()->presetLibrary.getNumPresets(), 1);
    // The install did not write through the link, so the other file keeps its text.
    EXPECT_EQ (victim.loadFileAsString(), "keep me");
    EXPECT_TRUE (temporaryLeftovers().isEmpty());

    if (madeLink)
        fixedName.deleteFile();
    victim.deleteFile();
}

TEST_F (ApplicationStartupTest, PrivateTemporaryFilesAreUniqueOwnedByTheUserAndGoWithTheirObject)
{
    const auto folder = configHome.getFolder();
    juce::File first, second;
    {
        // Two files with the same prefix and extension in one folder must still get different
        // names.
        platform::PrivateTemporaryFile a (folder, "TempPresetData", ".pvqzpreset");
        platform::PrivateTemporaryFile b (folder, "TempPresetData", ".pvqzpreset");
        ASSERT_TRUE (a.isValid() && b.isValid());
        first = a.getFile();
        second = b.getFile();
        EXPECT_NE (first, second);
        EXPECT_TRUE (first.getFileName().startsWith ("TempPresetData-"));
        EXPECT_TRUE (first.hasFileExtension (".pvqzpreset"));

        struct stat info {};
        ASSERT_EQ (::stat (first.getFullPathName().toRawUTF8(), &info), 0);
        // Only the permission bits are compared. 0600 means read and write for the owner and
        // nothing for anyone else.
        EXPECT_EQ (info.st_mode & 0777, 0600u);

        const char bytes[] = "0123456789";
        // Writes ten bytes, and the file on disk then holds exactly those ten.
        EXPECT_TRUE (a.write (bytes, 10));
        EXPECT_EQ (first.getSize(), 10);
    }
    // Both files are deleted when their objects go out of scope.
    EXPECT_FALSE (first.exists());
    EXPECT_FALSE (second.exists());

    // A folder that does not exist gives an object that is not valid, and writing to it fails
    // instead of creating anything.
    platform::PrivateTemporaryFile nowhere (folder.getChildFile ("missing"), "TempPresetData", ".pvqzpreset");
    EXPECT_FALSE (nowhere.isValid());
    EXPECT_FALSE (nowhere.write ("x", 1));
}

TEST_F (ApplicationStartupTest, JapaneseInterfaceTranslatesTheFrameworksOwnTextsOnly)
{
    // With a language other than Japanese, the framework's texts stay untranslated.
    app::CurrentLanguageModel::getInstance()->language = app::CurrentLanguageModel::languageOther;
    app::initialiseApplicationData();
    EXPECT_EQ (juce::translate ("Cancel"), "Cancel");

    restart();
    // Clearing the mappings makes sure any translation seen next comes from this second start.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    app::CurrentLanguageModel::getInstance()->language = app::CurrentLanguageModel::languageJapanese;
    app::initialiseApplicationData();

    // Japanese maps the framework's Cancel, Select All and Delete texts. Delete is given the word
    // the menus use.
    EXPECT_EQ (juce::translate ("Cancel"), juce::String::fromUTF8 (u8"キャンセル"));
    EXPECT_EQ (juce::translate ("Select All"), juce::String::fromUTF8 (u8"すべてを選択"));
    EXPECT_EQ (juce::translate ("Delete"), juce::String::fromUTF8 (u8"クリア"));
    // OK has no entry and comes back as it is.
    EXPECT_EQ (juce::translate ("OK"), "OK");
    // Keys compare with regard to case; the system's own texts go through the text table.
    EXPECT_EQ (juce::translate ("cancel"), "cancel");
    EXPECT_EQ (juce::translate ("Open Library"), "Open Library");
}

TEST_F (ApplicationStartupTest, TheInterfaceTypefaceIsAnInstalledOneThatCoversJapanese)
{
    struct Case { const char* requested; juce::StringArray installed; juce::String expected; };
    const juce::StringArray fallbacks = app::getFallbackTypefaceNames();
    // The requested typeface is kept when installed. Otherwise the first installed fallback is
    // chosen, matched regardless of case as "ipaexgothic" shows. Without any fallback the
    // sans-serif default is used.
    const Case cases[] = {
        { "Arial Unicode MS", { "DejaVu Sans", "Arial Unicode MS", "Noto Sans CJK JP" }, "Arial Unicode MS" },
        { "Arial Unicode MS", { "DejaVu Sans", "IPAexGothic" },                          "IPAexGothic" },
        { "Arial Unicode MS", { "ipaexgothic" },                                         "ipaexgothic" },
        { "Arial Unicode MS", { "DejaVu Sans", "Liberation Sans" },                      "DejaVu Sans" },
        { "Arial Unicode MS", { "Liberation Sans" },                                     juce::Font::getDefaultSansSerifFontName() },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ui::FontLibrary::chooseInstalledTypeface (c.requested, fallbacks, c.installed), c.expected);

    // Sets up the language and fonts the real way, on the typefaces this machine has installed.
    app::setUpLanguageAndFonts();

    const auto typeface = app::CurrentLanguageModel::getInstance()->typefaceName;
    EXPECT_EQ (ui::FontLibrary::getInstance()->getDefaultFontName(), typeface);
    EXPECT_EQ (ui::FontLibrary::getInstance()->getDefaultFont().getTypefaceName(), typeface);
    // The default interface font is 16 points high.
    EXPECT_FLOAT_EQ (ui::FontLibrary::getInstance()->getDefaultFont().getHeight(), 16.0f);
    EXPECT_TRUE (juce::Font::findAllTypefaceNames().contains (typeface)) << typeface;

    // The set-up scripts install a typeface with Japanese glyphs; the interface uses it.
    EXPECT_EQ (typeface, "IPAexGothic");
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font (typeface, 16.0f, juce::Font::plain), juce::String::fromUTF8 (u8"カット"), 0, 0);
    // Three glyphs with a width over 20 points, the first of them not whitespace, show the
    // typeface actually draws the three Japanese characters.
    ASSERT_EQ (glyphs.getNumGlyphs(), 3);
    EXPECT_GT (glyphs.getBoundingBox (0, 3, false).getWidth(), 20.0f);
    EXPECT_FALSE (glyphs.getGlyph (0).isWhitespace());
}
