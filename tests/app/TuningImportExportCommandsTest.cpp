#include "support/TuningPageTestSupport.h"

#include "support/FileSizeLimit.h"
#include "support/ScriptedFileChooser.h"
#include "support/Snapshot.h"
#include "base/CQRVResource.h"
#include "data/ActionTestSupport.h"
#include "data/DataChangeBroadcaster.h"
#include "files/PreviousFileKeeper.h"
#include "files/ReadErrorCode.h"
#include "files/WriteErrorCode.h"
#include "ui/AlertDialogComponent.h"

#include <cmath>
#include <deque>
#include <functional>
#include <optional>

using namespace tuningtest;

namespace
{
class TuningCommands : public TuningUiTest
{
protected:
    void SetUp() override
    {
        TuningUiTest::SetUp();
        folder.createDirectory();
    }

    void TearDown() override
    {
        folder.deleteRecursively();
        TuningUiTest::TearDown();
    }

    static juce::StringArray linesOf (const juce::File& file)
    {
        juce::StringArray lines;
        lines.addTokens (file.loadFileAsString(), "\n", {});
        lines.removeEmptyStrings (false);
        return lines;
    }

    // Answers the message dialogs that come up, in order (1 OK, 0 Cancel), and keeps their texts.
    struct Alerts
    {
        std::deque<int> buttons;
        juce::StringArray titles, messages;
        juce::String lastPictureName;   // when set, a picture of the last dialog answered
        juce::Image lastPicture;        // taken then, to be written once the disk may be full no more

        ~Alerts() { if (lastPicture.isValid()) qztest::writeSnapshot (lastPicture, lastPictureName); }
    };

    static std::unique_ptr<qztest::ModalLoopDriver> answer (Alerts& alerts)
    {
        auto answered = std::make_shared<juce::Component::SafePointer<juce::Component>>();
        return std::make_unique<qztest::ModalLoopDriver> ([&alerts, answered] (juce::Component& modal)
        {
            auto* window = dynamic_cast<juce::DialogWindow*> (&modal);
            auto* alert = window != nullptr ? dynamic_cast<AlertDialogComponent*> (window->getContentComponent()) : nullptr;
            // A clicked dialog stays modal until its click has been delivered.
            if (alert == nullptr || answered->getComponent() == &modal || alerts.buttons.empty())
                return false;

            *answered = &modal;
            alerts.titles.add (modal.getName());
            alerts.messages.add (alert->getMessage());
            const int button = alerts.buttons.front();
            alerts.buttons.pop_front();
            if (alerts.buttons.empty() && alerts.lastPictureName.isNotEmpty())
                alerts.lastPicture = modal.createComponentSnapshot (modal.getLocalBounds(), true, 1.0f);
            (button == AlertDialogComponent::resultFirst ? alert->getFirstButton() : alert->getCancelButton()).triggerClick();
            return false;
        });
    }

    // The application's own message dialogs in place of the scripted user while it lives.
    struct RealDialogs : x40893_menu::TuningCommandInteraction
    {
        explicit RealDialogs (x40893_menu::TuningCommandInteraction& scripted) : previous (scripted) { x40893_menu::setTuningCommandInteraction (this); }
        ~RealDialogs() override { x40893_menu::setTuningCommandInteraction (&previous); }
        juce::File chooseFileToOpen (const juce::String&, const juce::String&) override { return {}; }
        x40893_menu::TuningCommandInteraction& previous;
    };

    ScriptedUser user;
    qztest::ScriptedFileChooser chooser;
    juce::File folder { juce::File::createTempFile ("qz-tuning-commands") };
};
} // namespace

TEST_F (TuningCommands, ExportWritesTheScaleAndTheMapThatPlacesEntryZero)
{
    struct Case { int noteValue; int fraction; const char* reference; double pitch; };
    const Case cases[] = {
        { 0, 0, " 69", 69.0 },       // in tune: A on 440 Hz as always
        { 1, 8192, " 60", 61.5 },    // 150 cents up: middle C carries entry 0
        { -1, 8192, " 60", 59.5 },   // 50 cents down
    };

    currentTuningSlot = 0;
    for (const auto& c : cases)
    {
        library().tuneOcts[0].setNote (0, makeNote (c.noteValue, c.fraction));
        chooser.answer (folder.getChildFile ("octave"));
        chooser.answer (folder.getChildFile ("octave map"));

        Alerts alerts;
        alerts.buttons = { 1, 1 };   // the second and third runs replace the files
        auto driver = answer (alerts);
        x40893_menu::exportTuning();
        ASSERT_TRUE (user.writeErrors.empty());

        const auto map = linesOf (folder.getChildFile ("octave map.kbm"));
        ASSERT_EQ (map.size(), 29);
        EXPECT_EQ (map[0], "! octave map.kbm\r");
        EXPECT_EQ (map[1], "! Export parvoline qz Rezudadid File\r");
        EXPECT_EQ (map[3], "12\r");
        EXPECT_EQ (map[9], "60\r");
        EXPECT_EQ (map[11], juce::String (c.reference) + "\r");
        EXPECT_EQ (map[12], "! Frequency to tune the above note to (floating point e,g 440.0):\r");
        EXPECT_NEAR (map[13].getDoubleValue(), 440.0 * std::pow (2.0, (c.pitch - 69.0) / 12.0), 1.0e-3) << map[13];
        EXPECT_EQ (map[28], " 11\r");
        EXPECT_TRUE (folder.getChildFile ("octave.scl").existsAsFile());
    }

    ASSERT_EQ (chooser.requests.size(), 6u);
    EXPECT_EQ (chooser.requests[0].title, CQRVResource::getLocalizedString ("FileExportTuneOctScalaTitle"));
    EXPECT_EQ (chooser.requests[0].patterns, "*.scl");
    EXPECT_EQ (chooser.requests[0].mode, x40893_application::FileChooserRequest::Mode::save);
    EXPECT_EQ (chooser.requests[1].title, CQRVResource::getLocalizedString ("FileExportTuneOctMapTitle"));
    EXPECT_EQ (chooser.requests[1].patterns, "*.kbm");
    EXPECT_EQ (chooser.requests[0].initialFile.getFullPathName(), "");
    EXPECT_EQ (chooser.requests[1].initialFile.getFullPathName(), folder.getChildFile ("octave.kbm").getFullPathName());   // beside its scale
    EXPECT_TRUE (chooser.modalFlagWhileOpen[1]);
    EXPECT_FALSE (modalFlag());

    // Writing files is no edit.
    EXPECT_FALSE (undoManager().canUndo());
}

// The map's chooser is the framework's own here (what a desktop without zenity or kdialog gets):
// it opens in the scale's folder with the scale's name, and a name typed there without a folder
// puts the map beside its scale, not in the working folder.
TEST_F (TuningCommands, TheMapChooserOpensBesideItsScaleAndABareNameLandsThere)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the desktop's chooser (zenity or kdialog) is a program of its own, which this test does not drive";

    const auto scales = folder.getChildFile ("scales");
    ASSERT_TRUE (scales.createDirectory());
    const juce::String typed ("qz bare map name");
    const auto strayMap = juce::File::getCurrentWorkingDirectory().getChildFile (typed + ".kbm");
    ASSERT_FALSE (strayMap.exists());

    currentTuningSlot = 1;
    chooser.answer (scales.getChildFile ("mine"));
    chooser.passToFrameworkChooser();

    juce::File shownFolder;
    juce::String proposed;
    qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
    {
        std::function<juce::FileBrowserComponent* (juce::Component&)> findBrowser = [&] (juce::Component& c) -> juce::FileBrowserComponent*
        {
            if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (&c))
                return browser;
            for (auto* child : c.getChildren())
                if (auto* found = findBrowser (*child))
                    return found;
            return nullptr;
        };
        auto* browser = dynamic_cast<juce::FileChooserDialogBox*> (&modal) != nullptr ? findBrowser (modal) : nullptr;
        auto* save = browser != nullptr ? qztest::findDescendantAs<juce::TextButton> (modal, browser->getActionVerb()) : nullptr;
        if (save == nullptr)
            return false;

        shownFolder = browser->getRoot();
        proposed = browser->getSelectedFile (0).getFileName();
        browser->setFileName (typed);
        save->triggerClick();
        return true;
    });
    x40893_menu::exportTuning();

    const bool strayed = strayMap.existsAsFile();
    strayMap.deleteFile();   // what the fault wrote into the working folder goes again
    EXPECT_TRUE (driver.stepDone());
    EXPECT_EQ (shownFolder.getFullPathName(), scales.getFullPathName());
    EXPECT_EQ (proposed, "mine.kbm");
    EXPECT_FALSE (strayed);
    ASSERT_TRUE (scales.getChildFile (typed + ".kbm").existsAsFile());
    EXPECT_EQ (linesOf (scales.getChildFile (typed + ".kbm"))[0], "! " + typed + ".kbm\r");
    EXPECT_TRUE (scales.getChildFile ("mine.scl").existsAsFile());
    EXPECT_TRUE (user.writeErrors.empty());
    EXPECT_FALSE (modalFlag());
}

TEST_F (TuningCommands, AnExportedScaleAndMapImportBackAsTheyWere)
{
    juce::Random random (21);
    actiontest::fillModel (random);
    currentTuningSlot = 10;   // user scale 5
    for (int k = 0; k < 128; ++k)
        library().tuneScales[4].setNote (k, makeNote (juce::jlimit (0, 126, k + random.nextInt (3) - 1), random.nextInt (16384)));
    auto expected = library().tuneScales[4];

    chooser.answer (folder.getChildFile ("scale.scl"));
    chooser.answer (folder.getChildFile ("scale.txt"));
    x40893_menu::exportTuning();
    const auto map = linesOf (folder.getChildFile ("scale.kbm"));
    ASSERT_EQ (map.size(), 1 + 16 + 128);
    EXPECT_EQ (map[3], "128\r");
    EXPECT_EQ (map[9], "0\r");   // entry k on key k
    EXPECT_EQ (map[15], "128\r");
    EXPECT_EQ (map[144], " 127\r");
    EXPECT_EQ (chooser.requests[0].title, CQRVResource::getLocalizedString ("FileExportTuneScaleScalaTitle"));

    // Imported into another scale through its map, every entry comes back to the whole cent,
    // also when the map's export comment is gone.
    for (const bool asForeign : { false, true })
    {
        SCOPED_TRACE (asForeign ? "without the export comment" : "as exported");
        auto mapFile = folder.getChildFile ("scale.kbm");
        if (asForeign)
        {
            mapFile = folder.getChildFile ("foreign.kbm");
            mapFile.replaceWithText (folder.getChildFile ("scale.kbm").loadFileAsString().replace ("Export parvoline qz Rezudadid File", "rewritten"));
        }

        library().tuneScales[0].resetToDefault();
        currentTuningSlot = 6;
        user.files = { mapFile, folder.getChildFile ("scale.scl") };
        x40893_menu::importTuningMap();
        x40893_menu::importScalaTuning();
        ASSERT_TRUE (user.readErrors.empty());
        for (int k = 0; k < 128; ++k)
            ASSERT_EQ (library().tuneScales[0].getNote (k).getScaleCents(), expected.getNote (k).getScaleCents()) << k;
    }
    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ({ "PasteTuneScale", "PasteTuneScale" }));
}

TEST_F (TuningCommands, ExportAsksBeforeReplacingTheFileItWrites)
{
    // The user types "mine" twice: the files written are mine.scl and mine.kbm, and those are
    // the ones asked about, each on its own. The two only give the slot's pitches together, so
    // a No to either question writes neither.
    const auto scl = folder.getChildFile ("mine.scl"), kbm = folder.getChildFile ("mine.kbm");
    struct Case
    {
        const char* what;
        bool sclExists, kbmExists;
        std::deque<int> answers;
        int expectedQuestions;
        bool sclReplaced, kbmReplaced, mapChooserOpened;
    };
    const Case cases[] = {
        { "both new", false, false, {}, 0, true, true, true },
        { "scale kept", true, true, { 0 }, 1, false, false, false },
        { "scale accepted, map declined", true, true, { 1, 0 }, 2, false, false, true },
        { "both replaced", true, true, { 1, 1 }, 2, true, true, true },
        { "only the map exists", false, true, { 1 }, 1, true, true, true },
    };

    currentTuningSlot = 2;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        scl.deleteFile();
        kbm.deleteFile();
        if (c.sclExists)
            scl.replaceWithText ("old scale");
        if (c.kbmExists)
            kbm.replaceWithText ("old map");

        chooser.requests.clear();
        chooser.answer (folder.getChildFile ("mine"));
        if (c.mapChooserOpened)
            chooser.answer (folder.getChildFile ("mine"));
        Alerts alerts;
        alerts.buttons = c.answers;
        auto driver = answer (alerts);

        x40893_menu::exportTuning();
        EXPECT_EQ (chooser.requests.size(), c.mapChooserOpened ? 2u : 1u);

        EXPECT_EQ (alerts.titles.size(), c.expectedQuestions);
        for (const auto& title : alerts.titles)
            EXPECT_EQ (title, CQRVResource::getLocalizedString ("FileOverwriteCheckTitle"));
        if (c.sclExists)
            EXPECT_TRUE (alerts.messages[0].contains (scl.getFullPathName()));
        if (c.kbmExists && c.mapChooserOpened)
            EXPECT_TRUE (alerts.messages[c.expectedQuestions - 1].contains (kbm.getFullPathName()));

        EXPECT_EQ (scl.loadFileAsString().startsWith ("! mine.scl"), c.sclReplaced);
        EXPECT_EQ (kbm.loadFileAsString().startsWith ("! mine.kbm"), c.kbmReplaced);
        if (c.sclExists && ! c.sclReplaced)
            EXPECT_EQ (scl.loadFileAsString(), "old scale");
        if (c.kbmExists && ! c.kbmReplaced)
            EXPECT_EQ (kbm.loadFileAsString(), "old map");
        EXPECT_TRUE (user.writeErrors.empty());
        EXPECT_FALSE (modalFlag());
    }

    // Nothing but the two files.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

TEST_F (TuningCommands, CancellingEitherChooserWritesNothing)
{
    currentTuningSlot = 3;
    const auto scl = folder.getChildFile ("only.scl");

    // The map chooser cancelled after a new scale name: no scale file without its map.
    chooser.answer (scl);
    chooser.cancel();
    x40893_menu::exportTuning();
    EXPECT_FALSE (scl.exists());

    // ... and after the user agreed to replace an existing one: that one stays as it was.
    ASSERT_TRUE (scl.replaceWithText ("old scale"));
    chooser.answer (scl);
    chooser.cancel();
    {
        Alerts alerts;
        alerts.buttons = { 1 };
        auto driver = answer (alerts);
        x40893_menu::exportTuning();
        EXPECT_EQ (alerts.titles.size(), 1);
    }
    EXPECT_EQ (scl.loadFileAsString(), "old scale");

    // Cancelled at once: nothing at all.
    chooser.cancel();
    x40893_menu::exportTuning();
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);
    EXPECT_EQ (chooser.requests.size(), 5u);
    EXPECT_TRUE (user.writeErrors.empty());
}

TEST_F (TuningCommands, AMapFileThatCannotBeWrittenIsReportedAndLeavesBothFilesAsTheyWere)
{
    // A folder in the map's place, with something in it: reported, the folder stays as it was,
    // and the new scale file does not stay behind without its map.
    auto blocked = folder.getChildFile ("blocked.kbm");
    blocked.createDirectory();
    blocked.getChildFile ("inside").create();

    chooser.answer (folder.getChildFile ("fine.scl"));
    chooser.answer (blocked);
    {
        Alerts alerts;
        alerts.buttons = { 1 };   // yes, replace it
        auto driver = answer (alerts);
        x40893_menu::exportTuning();
        EXPECT_EQ (alerts.titles.size(), 1);
    }
    EXPECT_EQ (user.writeErrors, std::vector<int> { WriteErrorCode::OpenFile });
    EXPECT_FALSE (folder.getChildFile ("fine.scl").exists());
    // The message names the map and says the new scale is gone again.
    const auto text = [] (const char* key) { return CQRVResource::getLocalizedString (key); };
    ASSERT_EQ (user.notes.size(), 1u);
    EXPECT_EQ (user.notes[0], juce::StringArray (juce::Array<juce::String> { text ("ExportMapNotWritten"), blocked.getFullPathName(),
                                                                             text ("ExportNewScaleRemoved"), folder.getChildFile ("fine.scl").getFullPathName() }));
    EXPECT_TRUE (blocked.getChildFile ("inside").existsAsFile());

    // A disk that fills up while the new map is written, both files replaced by the user's
    // leave: the pair that was there survives whole.
    const auto oldScale = folder.getChildFile ("kept.scl"), oldMap = folder.getChildFile ("kept.kbm");
    const auto oldScaleContents = juce::String ("! kept.scl\r\nolder\r\n 1\r\n 2/1\r\n");
    const auto oldMapContents = juce::String::repeatedString ("! an older map ", 8);
    ASSERT_TRUE (oldScale.replaceWithText (oldScaleContents));
    ASSERT_TRUE (oldMap.replaceWithText (oldMapContents));
    user.writeErrors.clear();
    currentTuningSlot = 0; // a user octave: its scale file is about half the size of its map
    chooser.answer (oldScale);
    chooser.answer (oldMap);
    {
        Alerts alerts;
        alerts.buttons = { 1, 1 };   // yes, replace both
        auto driver = answer (alerts);
        FileSizeLimit limit (320); // the scale file fits, the map does not
        x40893_menu::exportTuning();
        EXPECT_EQ (alerts.titles.size(), 2);
    }
    EXPECT_EQ (user.writeErrors, std::vector<int> { WriteErrorCode::WriteData });
    EXPECT_EQ (oldScale.loadFileAsString(), oldScaleContents);
    EXPECT_EQ (oldMap.loadFileAsString(), oldMapContents);
    ASSERT_EQ (user.notes.size(), 2u);
    EXPECT_EQ (user.notes[1], juce::StringArray (juce::Array<juce::String> { text ("ExportMapNotWritten"), oldMap.getFullPathName(),
                                                                             text ("ExportPreviousScaleBack"), oldScale.getFullPathName() }));

    // Nothing left beside them.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 3);

    // With room on the disk the same export replaces both.
    chooser.answer (oldScale);
    chooser.answer (oldMap);
    {
        Alerts alerts;
        alerts.buttons = { 1, 1 };
        auto driver = answer (alerts);
        x40893_menu::exportTuning();
    }
    EXPECT_TRUE (oldScale.loadFileAsString().startsWith ("! kept.scl\r\n!\r\n Export parvoline qz"));
    EXPECT_TRUE (oldMap.loadFileAsString().startsWith ("! kept.kbm\r\n! Export parvoline qz"));
    EXPECT_EQ (user.writeErrors.size(), 1u);
}

// An export cut short (killed after it kept the previous scale aside) leaves that copy behind;
// the user may write a newer scale afterwards, and an export that dies after its map and before
// removing the copy leaves the same. The copy never takes the place of the scale there now:
// whether the next export's map can be written or not, it stays where it is, and that export's
// message, in the real dialog, says where. A failed map is named, and what was there before is
// back in place.
TEST_F (TuningCommands, ACopyLeftByAnExportCutShortNeverReplacesTheScaleThereNow)
{
    currentTuningSlot = 0;
    const auto scl = folder.getChildFile ("pair.scl"), kbm = folder.getChildFile ("pair.kbm");
    const auto leftOver = PreviousFileKeeper::keptFileFor (scl);
    const juce::String newer ("! pair.scl\r\nnewer, written since\r\n 1\r\n 2/1\r\n");

    RealDialogs realDialogs (user);

    for (const bool mapFits : { false, true })
    {
        SCOPED_TRACE (mapFits ? "the map is written" : "the disk is full at the map");
        ASSERT_TRUE (scl.replaceWithText (newer));
        ASSERT_TRUE (kbm.replaceWithText ("old map"));
        ASSERT_TRUE (leftOver.replaceWithText ("old scale"));

        chooser.answer (scl);
        chooser.answer (kbm);
        Alerts alerts;
        alerts.buttons = { 1, 1, 1 };   // replace both, then OK on the message
        alerts.lastPictureName = mapFits ? "ExportLeftOverScaleKept" : "ExportMapNotWritten";
        {
            auto driver = answer (alerts);
            std::optional<FileSizeLimit> limit;
            if (! mapFits)
                limit.emplace (320);
            x40893_menu::exportTuning();
        }

        EXPECT_EQ (leftOver.loadFileAsString(), "old scale");
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 3);
        ASSERT_EQ (alerts.messages.size(), 3);
        const auto message = alerts.messages[2];
        EXPECT_TRUE (message.contains (CQRVResource::getLocalizedString ("ExportLeftOverScaleKept") + "\n" + leftOver.getFullPathName())) << message;
        if (mapFits)
        {
            EXPECT_TRUE (scl.loadFileAsString().startsWith ("! pair.scl\r\n!\r\n Export parvoline qz"));
            EXPECT_TRUE (kbm.loadFileAsString().startsWith ("! pair.kbm\r\n! Export parvoline qz"));
            EXPECT_EQ (alerts.titles[2], CQRVResource::getLocalizedString ("FileExportTuneOctScalaTitle"));
        }
        else
        {
            EXPECT_EQ (scl.loadFileAsString(), newer);
            EXPECT_EQ (kbm.loadFileAsString(), "old map");
            EXPECT_EQ (alerts.titles[2], CQRVResource::getLocalizedString ("CommonErrorDialogTitle"));
            EXPECT_TRUE (message.startsWith (CQRVResource::getLocalizedString ("WriteErrorWriteData") + "\n"
                                             + CQRVResource::getLocalizedString ("ExportMapNotWritten") + "\n" + kbm.getFullPathName() + "\n"
                                             + CQRVResource::getLocalizedString ("ExportPreviousScaleBack") + "\n" + scl.getFullPathName()))
                << message;
        }
    }
}

// Copies left by exports cut short that take every name the scale there now could be kept under
// stop every export to that name, since the scale could not be taken back should the map fail.
// The message names them, says they are what stops the export and that removing them lets it go
// on; removed, it does.
TEST_F (TuningCommands, CopiesTakingEveryKeptNameAreNamedAsWhatStopsTheExport)
{
    currentTuningSlot = 0;
    const auto scl = folder.getChildFile ("full.scl"), kbm = folder.getChildFile ("full.kbm");
    ASSERT_TRUE (scl.replaceWithText ("scale there now"));
    ASSERT_TRUE (kbm.replaceWithText ("map there now"));
    juce::StringArray copies;
    for (int i = 0; i < PreviousFileKeeper::maxKeptCopies; ++i)
    {
        const auto copy = PreviousFileKeeper::keptFileFor (scl, i);
        ASSERT_TRUE (copy.replaceWithText ("left copy " + juce::String (i)));
        copies.add (copy.getFullPathName());
    }
    RealDialogs realDialogs (user);
    const auto text = [] (const char* key) { return CQRVResource::getLocalizedString (key); };

    chooser.answer (scl);
    chooser.answer (kbm);
    {
        Alerts alerts;
        alerts.buttons = { 1, 1, 1 };   // replace both, then OK on the message
        alerts.lastPictureName = "ExportLeftOverScalesStopExport";
        auto driver = answer (alerts);
        x40893_menu::exportTuning();

        ASSERT_EQ (alerts.messages.size(), 3);
        EXPECT_EQ (alerts.titles[2], text ("CommonErrorDialogTitle"));
        ASSERT_TRUE (text ("ExportLeftOverScalesStopExport").contains ("Remove them"));
        EXPECT_EQ (alerts.messages[2], text ("WriteErrorDeleteFile") + "\n" + text ("ExportLeftOverScalesStopExport") + "\n"
                                           + copies.joinIntoString ("\n"));
    }
    EXPECT_EQ (scl.loadFileAsString(), "scale there now");
    EXPECT_EQ (kbm.loadFileAsString(), "map there now");
    for (int i = 0; i < copies.size(); ++i)
        EXPECT_EQ (juce::File (copies[i]).loadFileAsString(), "left copy " + juce::String (i));

    // Removed as the message says: the export goes on and replaces both, with no message.
    for (const auto& copy : copies)
        ASSERT_TRUE (juce::File (copy).deleteFile());
    chooser.answer (scl);
    chooser.answer (kbm);
    {
        Alerts alerts;
        alerts.buttons = { 1, 1 };
        auto driver = answer (alerts);
        x40893_menu::exportTuning();
        EXPECT_EQ (alerts.titles, juce::StringArray (text ("FileOverwriteCheckTitle"), text ("FileOverwriteCheckTitle")));
    }
    EXPECT_TRUE (scl.loadFileAsString().startsWith ("! full.scl\r\n!\r\n Export parvoline qz"));
    EXPECT_TRUE (kbm.loadFileAsString().startsWith ("! full.kbm\r\n! Export parvoline qz"));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

TEST_F (TuningCommands, ExportDoesNothingWhileAModalDialogIsOpen)
{
    bool wasOpen = false;
    Singleton<ui::ModalDialogState>::getInstance()->enterModal (wasOpen);
    chooser.answer (folder.getChildFile ("x.scl"));
    x40893_menu::exportTuning();
    EXPECT_TRUE (chooser.requests.empty());
    EXPECT_TRUE (modalFlag());
    Singleton<ui::ModalDialogState>::getInstance()->leaveModal (wasOpen);
}

TEST_F (TuningCommands, ImportsReportTheirCodesAndTellTheObserversOnSuccess)
{
    struct Observer : data::DataChangeObserver
    {
        void dataChanged() override { ++calls; }
        int calls = 0;
    } observer;
    auto* broadcaster = Singleton<data::DataChangeBroadcaster>::getInstance();
    broadcaster->addListener (&observer);

    currentTuningSlot = 8;
    user.files = { folder.getChildFile ("missing.scl") };
    x40893_menu::importScalaTuning();
    EXPECT_EQ (user.readErrors, std::vector<int> { ReadErrorCode::OpenFile });

    auto badMap = folder.getChildFile ("bad.kbm");
    badMap.replaceWithText ("12\n0\n127\n60\n69\n440.0\n12\n0\nx\n");
    user.files = { badMap };
    x40893_menu::importTuningMap();
    EXPECT_EQ (user.readErrors, (std::vector<int> { ReadErrorCode::OpenFile, ReadErrorCode::FailedToImportMapData }));
    deliverMessages();
    EXPECT_EQ (observer.calls, 0);

    auto scale = folder.getChildFile ("two.scl");
    scale.replaceWithText ("two\n2\n600.0\n1200.0\n");
    user.files = { scale };
    x40893_menu::importScalaTuning();
    deliverMessages();
    EXPECT_EQ (observer.calls, 1);
    EXPECT_EQ (library().tuneScales[2].getNote (1).getScaleCents(), 600);
    EXPECT_EQ (user.choosers.back().title, CQRVResource::getLocalizedString ("FileImportTuneScaleTitle"));

    // Outside any dialog the chooser sets the flag and clears it again.
    EXPECT_TRUE (user.choosers.back().modalFlagWhileOpen);
    EXPECT_FALSE (modalFlag());
    broadcaster->removeListener (&observer);
}

TEST_F (TuningCommands, AnOctaveImportTheMapPutsOutOfRangeShowsWhyInTheMessageDialog)
{
    // Only the chooser is scripted: the error goes to the application's message dialog.
    struct ChooserOnly : x40893_menu::TuningCommandInteraction
    {
        juce::File chooseFileToOpen (const juce::String&, const juce::String&) override
        {
            auto file = files.front();
            files.pop_front();
            return file;
        }

        std::deque<juce::File> files;
    } chooserOnly;

    struct Restore
    {
        ~Restore() { x40893_menu::setTuningCommandInteraction (previous); }
        x40893_menu::TuningCommandInteraction* previous;
    } restore { &user };
    x40893_menu::setTuningCommandInteraction (&chooserOnly);

    // Twelve degrees 240 cents apart, key 60 placed 4.8 semitones up: more than three entries
    // of the octave would lie above what an entry holds.
    std::string scale = "wide\n12\n";
    for (int i = 1; i <= 12; ++i)
        scale += std::to_string (i * 240) + ".0\n";
    auto scaleFile = folder.getChildFile ("wide.scl");
    ASSERT_TRUE (scaleFile.replaceWithText (scale));
    auto mapFile = folder.getChildFile ("wide.kbm");
    ASSERT_TRUE (mapFile.replaceWithText ("0\n0\n127\n60\n69\n" + juce::String (440.0 * std::pow (2.0, 17.4 / 12.0), 6) + "\n12\n"));

    currentTuningSlot = 4;
    const auto before = library().tuneOcts[4];
    chooserOnly.files = { mapFile, scaleFile };

    Alerts alerts;
    alerts.buttons = { 1 };
    auto driver = answer (alerts);
    x40893_menu::importTuningMap();
    EXPECT_TRUE (alerts.messages.isEmpty()); // the map itself reads fine
    EXPECT_EQ (currentKeyboardMapFileName, "wide.kbm");

    x40893_menu::importScalaTuning();
    ASSERT_EQ (alerts.messages.size(), 1);
    EXPECT_EQ (alerts.titles[0], CQRVResource::getLocalizedString ("CommonErrorDialogTitle"));
    EXPECT_EQ (alerts.messages[0], CQRVResource::getLocalizedString ("ReadErrorMapPutsOctaveOutOfRange"));
    EXPECT_TRUE (alerts.messages[0].contains ("out of the range")) << alerts.messages[0];
    EXPECT_FALSE (modalFlag());

    for (int j = 0; j < 12; ++j)
        EXPECT_EQ (library().tuneOcts[4].getNote (j), before.getNote (j)) << j;
}

// The application's own imports ask the file chooser that every other file command asks (the
// framework's, with its file-name field focused, where the desktop offers none).
TEST_F (TuningCommands, TheApplicationsImportsAskTheApplicationsFileChooser)
{
    struct Restore
    {
        ~Restore() { x40893_menu::setTuningCommandInteraction (previous); }
        x40893_menu::TuningCommandInteraction* previous;
    } restore { &user };
    x40893_menu::setTuningCommandInteraction (nullptr);
    // A chooser of another kind waits for a person: closed after a while, it fails the test.
    qztest::ModalLoopDriver guard ([] (juce::Component&) { return false; }, 5000);

    currentTuningSlot = 8;
    const auto scale = folder.getChildFile ("two.scl");
    ASSERT_TRUE (scale.replaceWithText ("two\n2\n600.0\n1200.0\n"));
    chooser.answer (scale);
    x40893_menu::importScalaTuning();

    EXPECT_FALSE (guard.guardFired());
    ASSERT_EQ (chooser.requests.size(), 1u);
    EXPECT_EQ (chooser.requests[0].title, CQRVResource::getLocalizedString ("FileImportTuneScaleTitle"));
    EXPECT_EQ (chooser.requests[0].patterns, "*.scl");
    EXPECT_TRUE (chooser.requests[0].mode == x40893_application::FileChooserRequest::Mode::open);
    EXPECT_EQ (library().tuneScales[2].getNote (1).getScaleCents(), 600);
}
