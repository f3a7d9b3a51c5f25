/*
 * Runs the application's file commands (new, open, save, save as, exit, preset and user unit
 * import, dropped files) through the menu command manager. After each command it checks the
 * library, the undo history, the edited flag and the last saved path. The shell fixture supplies a
 * scripted file chooser, an alert driver that records and answers dialogs, and a quit counter; the
 * test adds a temporary folder. Each test queues chooser answers and an alert button before it
 * acts, because the commands ask while they run. The helpers reach application singletons
 * directly, so loops call resetDocument to start each case from a fresh, unedited, never-saved
 * library.
 */
#include "app/fileops/ApplicationFileOperations.h"
#include "app/menu/ApplicationMenuManager.h"
#include "base/DataEditStatus.h"
#include "base/LastSavedFileStatus.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/DataCenter.h"
#include "data/SelectedProgramStatus.h"
#include "data/actions/SetProgramNameAction.h"
#include "data/userunits/UserUnitData.h"
#include "files/FileExtensions.h"
#include "files/LibraryFileReader.h"
#include "files/presets/PresetFileManager.h"
#include "files/presets/PresetFileWriter.h"
#include "files/LibraryFileWriter.h"
#include "files/ProgramFileReader.h"
#include "files/presets/PresetFileReader.h"
#include "data/PresetDataChangeBroadcaster.h"
#include "files/ProgramFileWriter.h"
#include "files/ReadErrorCode.h"
#include "files/userunits/UserUnitFileReader.h"
#include "files/WriteErrorCode.h"
#include "files/zip/ZipLibraryFileWriter.h"
#include "ui/CommandIds.h"

#include "files/UserUnitPackageSupport.h"
#include "support/ApplicationShellFixture.h"
#include "support/FileSizeLimit.h"
#include "support/LibraryFiles.h"

namespace app = x40893_application;
using namespace ui::commands;

namespace
{
class FileOperationsTest : public qztest::ApplicationShellFixture
{
protected:
    // Each accessor goes straight to a singleton, so every test in the process sees and changes
    // the same library, undo manager and status objects.
    x40893_data::LibraryData& library() { return x40893_data::DataCenter::getInstance()->library; }
    application::ApplicationUndoManager& undo() { return *application::ApplicationUndoManager::getInstance(); }
    bool isEdited() { return application::DataEditStatus::getInstance()->isEdited(); }
    juce::String lastSaved() { return application::LastSavedFileStatus::getInstance()->getLastSavedFile(); }
    // The stored name is trimmed so comparisons such as "Init Program" do not depend on any
    // padding the program data keeps.
    juce::String nameOf (int program) { return library().getProgram (program).getProgramName().trim(); }

    // Passing false to invokeDirectly runs the command synchronously, so every dialog and file
    // write has happened before the expectations that follow; the result only says whether the
    // command was invoked.
    bool invoke (int command)
    {
        return x40893_menu::ApplicationMenuManager::getInstance()->commandManager.invokeDirectly (command, false);
    }

    // An undoable edit, as the program list makes one.
    void rename (int program, const juce::String& name)
    {
        // A new transaction per call keeps each rename a separate undo step whose description is
        // "Rename", which FailuresOfRealFilesAreShownAndChangeNothing later expects to survive a
        // failed open.
        undo().beginNewTransaction ("Rename");
        ASSERT_TRUE (undo().perform (new x40893_action::SetProgramNameAction (program, name)));
        // The discard question in later tests is only asked for an edited library, so the rename
        // must have set the flag.
        ASSERT_TRUE (isEdited());
    }

    // Back to a fresh, unedited, never-saved library.
    void resetDocument()
    {
        // Clearing the history and the edited flag after initialise makes sure nothing left by the
        // previous case can be undone or counts as an edit.
        library().initialise();
        undo().clearUndoHistory();
        application::DataEditStatus::getInstance()->setEdited (false);
        // An empty last saved file makes Save behave as on a never-saved library, so a Yes to the
        // discard question leads to the save chooser.
        application::LastSavedFileStatus::getInstance()->setLastSavedFile ({});
    }

    // The second argument becomes the name of program 0, which
    // TheDiscardQuestionGuardsNewOpenAndQuit reads back as "Other" after a successful open.
    juce::File writeLibraryFile (const juce::String& name, const juce::String& program0)
    {
        const auto file = tmp / name;
        EXPECT_EQ (qztest::writeLibrary (file, program0), WriteErrorCode::NoError);
        return file;
    }

    // The DataID is also used as the name of program 0, so the file can be recognised both in the
    // preset list and by its content.
    juce::File writePresetFile (const juce::String& name, const juce::String& dataId)
    {
        auto preset = std::make_unique<x40893_data::PresetData>();
        preset->information.DataID = dataId;
        preset->getProgram (0).setProgramName (dataId);
        const auto file = tmp / name;
        EXPECT_EQ (x40893_file::PresetFileWriter (preset.get()).write (file), WriteErrorCode::NoError);
        return file;
    }

    // Every file a test makes goes under this folder;
    // AFailedSaveLeavesTheOldFileAndTheStatusAsTheyWere counts its entries to detect leftovers.
    ziptest::TempFolder tmp;
};
} // namespace

TEST_F (FileOperationsTest, SaveAsNewAndOpenRoundTripThroughTheCommands)
{
    rename (0, "Round Trip");
    rename (7, "Seventh");

    chooser.answer (tmp / "mine");
    ASSERT_TRUE (invoke (fileSaveAs));

    const auto saved = tmp / "mine.pvlnqzlib";
    ASSERT_TRUE (saved.existsAsFile());
    ASSERT_EQ (chooser.requests.size(), 1u);
    EXPECT_EQ (chooser.requests[0].mode, app::FileChooserRequest::Mode::save);
    EXPECT_EQ (chooser.requests[0].patterns, "*.pvlnqzlib");
    EXPECT_EQ (chooser.requests[0].title, text ("FileSaveLibraryTitle"));
    // Records that a modal state was active while the chooser was open.
    EXPECT_TRUE (chooser.modalFlagWhileOpen[0]);
    EXPECT_EQ (lastSaved(), saved.getFullPathName());
    EXPECT_FALSE (isEdited());
    // Saving changes no undoable data.
    EXPECT_TRUE (undo().canUndo());

    // New must reset the names, forget the saved path and drop the undo history that the save
    // kept.
    ASSERT_TRUE (invoke (fileNew));
    EXPECT_EQ (nameOf (0), "Init Program");
    EXPECT_EQ (lastSaved(), "");
    EXPECT_FALSE (undo().canUndo());

    // The same file is queued for the open chooser; since the library is unedited after New, no
    // discard question comes before it.
    chooser.answer (saved);
    ASSERT_TRUE (invoke (fileOpen));
    ASSERT_EQ (chooser.requests.size(), 2u);
    EXPECT_EQ (chooser.requests[1].mode, app::FileChooserRequest::Mode::open);
    EXPECT_EQ (chooser.requests[1].title, text ("FileOpenLibraryTitle"));
    EXPECT_EQ (nameOf (0), "Round Trip");
    EXPECT_EQ (nameOf (7), "Seventh");
    EXPECT_EQ (lastSaved(), saved.getFullPathName());
    EXPECT_FALSE (isEdited());
    EXPECT_FALSE (undo().canUndo());   // opening is not undoable

    // Save writes to the file it came from, without a chooser.
    rename (1, "Second");
    ASSERT_TRUE (invoke (fileSave));
    // Still two requests: Save reused the last saved path instead of asking for one.
    EXPECT_EQ (chooser.requests.size(), 2u);
    // A separate LibraryData reads the file so the check does not depend on the in-memory library.
    x40893_data::LibraryData reread;
    ASSERT_EQ (x40893_file::LibraryFileReader (&reread).read (saved), ReadErrorCode::NoError);
    EXPECT_EQ (reread.getProgram (1).getProgramName().trim(), "Second");
    EXPECT_FALSE (isEdited());
}

// Twelve cases cross the three guarded commands with the three buttons, and split Yes by whether
// the save chooser that follows gives a file.
TEST_F (FileOperationsTest, TheDiscardQuestionGuardsNewOpenAndQuit)
{
    const auto other = writeLibraryFile ("other.pvlnqzlib", "Other");

    enum class Step { newLibrary, open, quit };
    struct Case
    {
        const char* what;
        Step step;
        int answer;              // 1 Yes, 2 No, 0 Cancel
        bool chooseSaveFile;     // after Yes: the save chooser gives a file (else it is cancelled)
        bool expectReplaced;     // New reset / Open read the other file / quit happened
        bool expectSaved;
    };
    const Case cases[] = {
        { "new, no",                    Step::newLibrary, 2, false, true,  false },
        { "new, cancel",                Step::newLibrary, 0, false, false, false },
        { "new, yes, save cancelled",   Step::newLibrary, 1, false, false, false },
        { "new, yes, saved",            Step::newLibrary, 1, true,  true,  true },
        { "open, no",                   Step::open,       2, false, true,  false },
        { "open, cancel",               Step::open,       0, false, false, false },
        { "open, yes, save cancelled",  Step::open,       1, false, false, false },
        { "open, yes, saved",           Step::open,       1, true,  true,  true },
        { "quit, no",                   Step::quit,       2, false, true,  false },
        { "quit, cancel",               Step::quit,       0, false, false, false },
        { "quit, yes, save cancelled",  Step::quit,       1, false, false, false },
        { "quit, yes, saved",           Step::quit,       1, true,  true,  true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The quit counter is zeroed here too, because the quit cases compare it with exactly 0 or
        // 1.
        resetDocument();
        quitRequests = 0;
        rename (0, "Edited");

        const auto saveFile = tmp / (juce::String ("saved ") + c.what);
        const auto requestsBefore = chooser.requests.size();
        // Chooser answers are consumed in order: after Yes the save chooser comes first, so its
        // answer is queued before the file for the open chooser.
        if (c.answer == 1)
        {
            if (c.chooseSaveFile)
                chooser.answer (saveFile);
            else
                chooser.cancel();
        }
        if (c.step == Step::open && c.expectReplaced)
            chooser.answer (other);

        AlertAnswer answer;
        answer.button = c.answer;
        // The driver answers alerts only while it lives; it is declared inside the loop so each
        // case gets a fresh one.
        auto driver = answerAlerts (answer);

        switch (c.step)
        {
            case Step::newLibrary: invoke (fileNew); break;
            case Step::open:       invoke (fileOpen); break;
            case Step::quit:       invoke (fileExit); break;
        }

        // Each case must show the question exactly once, whatever the button.
        EXPECT_EQ (answer.shown, 1);
        EXPECT_EQ (answer.title, text ("FileDiscardCheckTitle"));
        EXPECT_EQ (answer.message, text ("FileDiscardCheckMessage"));

        // Yes on a never-saved library asks for a name first.
        if (c.answer == 1)
        {
            // requestsBefore indexes the first request made in this case, which for Yes must be a
            // save request.
            ASSERT_GT (chooser.requests.size(), requestsBefore);
            EXPECT_EQ (chooser.requests[requestsBefore].mode, app::FileChooserRequest::Mode::save);
        }

        // withFileExtension adds the library extension to the case name, the same extension the
        // save appends.
        EXPECT_EQ (saveFile.withFileExtension ("pvlnqzlib").existsAsFile(), c.expectSaved);

        switch (c.step)
        {
            case Step::newLibrary: EXPECT_EQ (nameOf (0), c.expectReplaced ? "Init Program" : "Edited"); break;
            case Step::open:       EXPECT_EQ (nameOf (0), c.expectReplaced ? "Other" : "Edited"); break;
            // For quit, replacing means the fixture saw exactly one quit request.
            case Step::quit:       EXPECT_EQ (quitRequests, c.expectReplaced ? 1 : 0); break;
        }

        // A stopped open never reaches its own chooser.
        if (c.step == Step::open && ! c.expectReplaced)
            EXPECT_EQ (chooser.requests.size(), requestsBefore + (c.answer == 1 ? 1u : 0u));
    }
}

TEST_F (FileOperationsTest, EveryReadAndWriteCodeReachesItsMessageKey)
{
    struct Case { bool read; int code; juce::String key; };
    std::vector<Case> cases;
    // Every code from 0 up to numCodes is covered, so adding a code without a message key or text
    // fails here.
    for (int code = 0; code < ReadErrorCode::numCodes; ++code)
        cases.push_back ({ true, code, ReadErrorCode::getMessageKey (code) });
    for (int code = 0; code < WriteErrorCode::numCodes; ++code)
        cases.push_back ({ false, code, WriteErrorCode::getMessageKey (code) });
    // A number no reader or writer gives still says that reading or writing failed.
    cases.push_back ({ true, 99, "ReadError" });
    cases.push_back ({ false, -1, "WriteError" });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        // Checks that each key names the dialog family it belongs to, before the dialog is shown.
        ASSERT_TRUE (c.key.startsWith (c.read ? "ReadError" : "WriteError"));
        AlertAnswer answer;
        auto driver = answerAlerts (answer);

        if (c.read)
            app::showReadErrorDialog (c.code);
        else
            app::showWriteErrorDialog (c.code);

        EXPECT_EQ (answer.shown, 1);
        EXPECT_EQ (answer.title, text ("CommonErrorDialogTitle"));
        // Requires a non-empty text so that the next check cannot pass just because both sides are
        // missing from the translations.
        EXPECT_TRUE (text (c.key.toRawUTF8()).isNotEmpty());
        EXPECT_EQ (answer.message, text (c.key.toRawUTF8()));
    }
}

TEST_F (FileOperationsTest, FailuresOfRealFilesAreShownAndChangeNothing)
{
    const auto program = tmp / "one.pvlnqzprog";
    // Program 3 of the library is written as a single program file, to be offered where a library
    // or preset is expected.
    ASSERT_EQ (x40893_file::ProgramFileWriter (&library().getProgram (3)).write (program), WriteErrorCode::NoError);
    const auto garbage = tmp / "garbage.pvlnqzlib";
    ASSERT_TRUE (garbage.replaceWithText ("not an archive"));
    const auto notAFolder = tmp / "plain";
    // A plain file used as a folder, so saving into one of its children must fail.
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    const auto aFolder = tmp / "folder.pvlnqzlib";
    ASSERT_TRUE (aFolder.createDirectory());

    // Expected codes come from running the reader itself, so each case follows whatever code the
    // reader gives for that file.
    auto readCodeOf = [] (const juce::File& f)
    {
        x40893_data::LibraryData target;
        return x40893_file::LibraryFileReader (&target).read (f);
    };

    struct Case
    {
        const char* what;
        std::function<void()> act;
        juce::String expectedKey;
    };
    // Each case performs one failing action; the expected key is computed from the matching reader
    // or writer, or fixed where the application maps the failure to its own code.
    const Case cases[] = {
        { "open a missing library",   [&] { chooser.answer (tmp / "missing.pvlnqzlib"); invoke (fileOpen); },
                                      ReadErrorCode::getMessageKey (readCodeOf (tmp / "missing.pvlnqzlib")) },
        { "open a broken library",    [&] { chooser.answer (garbage); invoke (fileOpen); },
                                      ReadErrorCode::getMessageKey (readCodeOf (garbage)) },
        { "open a program as library",[&] { chooser.answer (program); invoke (fileOpen); },
                                      ReadErrorCode::getMessageKey (readCodeOf (program)) },
        { "drop a broken program",    [&] { app::loadDroppedProgramFile (garbage); },
                                      ReadErrorCode::getMessageKey (x40893_file::ProgramFileReader (&x40893_data::DataCenter::getInstance()->library.spareProgram).read (garbage)) },
        { "drop a non-preset",        [&] { app::importDroppedPresetFile (program); },
                                      ReadErrorCode::getMessageKey (ReadErrorCode::FailedToImportPresetData) },
        { "save into a missing folder", [&] { chooser.answer (notAFolder.getChildFile ("x")); invoke (fileSaveAs); },
                                      WriteErrorCode::getMessageKey (x40893_file::LibraryFileWriter (&this->library()).write (notAFolder.getChildFile ("y.pvlnqzlib"))) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from a reset library with one undoable rename; the edited flag is
        // cleared afterwards while the undo step stays.
        resetDocument();
        rename (0, "Kept");
        // Unedited, so that opening asks no question first.
        application::DataEditStatus::getInstance()->setEdited (false);

        AlertAnswer answer;
        auto driver = answerAlerts (answer);
        c.act();

        // An empty key or the no-error key would mean the case did not fail at all, so the test
        // would not prove anything.
        ASSERT_TRUE (c.expectedKey.isNotEmpty());
        EXPECT_NE (c.expectedKey, "ReadErrorNoError");
        EXPECT_EQ (answer.shown, 1);
        EXPECT_EQ (answer.message, text (c.expectedKey.toRawUTF8()));
        // After the failure the library, the edited flag, the saved path and the undo history must
        // all be as before the action.
        EXPECT_EQ (nameOf (0), "Kept");
        EXPECT_FALSE (isEdited());
        EXPECT_EQ (lastSaved(), "");
        EXPECT_EQ (undo().getUndoDescription(), "Rename");
    }
}

TEST_F (FileOperationsTest, AFailedSaveLeavesTheOldFileAndTheStatusAsTheyWere)
{
    rename (0, "First");
    chooser.answer (tmp / "kept.pvlnqzlib");
    // Save As first writes a valid file, so the failed save later has an old file it must leave
    // untouched.
    ASSERT_TRUE (invoke (fileSaveAs));
    const auto file = tmp / "kept.pvlnqzlib";
    juce::MemoryBlock before;
    ASSERT_TRUE (file.loadFileAsData (before));

    rename (0, "Second");

    AlertAnswer answer;
    auto driver = answerAlerts (answer);
    {
        // While the limit object exists the save is expected to fail with WriteErrorWriteData; the
        // inner scope removes the limit before the file is read back.
        FileSizeLimit limit (1000);
        invoke (fileSave);
    }

    EXPECT_EQ (answer.shown, 1);
    EXPECT_EQ (answer.message, text ("WriteErrorWriteData"));
    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    // The old file must be byte for byte the same, not partly overwritten.
    EXPECT_EQ (after, before);
    EXPECT_TRUE (isEdited());
    EXPECT_EQ (lastSaved(), file.getFullPathName());
    // Only the old file remains in the folder, so the failed save left no other file behind.
    EXPECT_EQ (tmp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (FileOperationsTest, SaveAsAddsTheExtensionBeforeAskingAboutReplacing)
{
    const auto existing = tmp / "target.pvlnqzlib";
    ASSERT_TRUE (existing.replaceWithText ("old"));
    rename (0, "New");

    // The cases run in order and share the existing file: the first two cancel, so it still reads
    // "old", then the third replaces it.
    struct Case { const char* chosen; int answer; bool expectAsked, expectWritten; const char* written; };
    const Case cases[] = {
        { "target",            0, true,  false, "target.pvlnqzlib" },   // the name without extension is free,
        { "target.txt",        0, true,  false, "target.pvlnqzlib" },   // but the file written is not
        { "target",            1, true,  true,  "target.pvlnqzlib" },
        { "fresh.tmp",         1, false, true,  "fresh.pvlnqzlib" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        chooser.answer (tmp / c.chosen);
        AlertAnswer answer;
        answer.button = c.answer;
        auto driver = answerAlerts (answer);

        const bool saved = app::saveLibraryAs();

        EXPECT_EQ (saved, c.expectWritten);
        EXPECT_EQ (answer.shown, c.expectAsked ? 1 : 0);
        const auto written = tmp / c.written;
        if (c.expectAsked)
        {
            EXPECT_EQ (answer.title, text ("FileOverwriteCheckTitle"));
            // The question must name the full path with the library extension, the file that would
            // really be replaced.
            EXPECT_TRUE (answer.message.contains (written.getFullPathName()));
        }
        if (c.expectWritten)
        {
            x40893_data::LibraryData reread;
            EXPECT_EQ (x40893_file::LibraryFileReader (&reread).read (written), ReadErrorCode::NoError);
            EXPECT_EQ (lastSaved(), written.getFullPathName());
        }
        else
        {
            EXPECT_EQ (existing.loadFileAsString(), "old");
        }
    }
}

TEST_F (FileOperationsTest, ThePresetListSkipsAMissingCopyAndStillListsTheOthers)
{
    // Each import writes a preset file, installs it and lists it; all three are expected to
    // succeed.
    ASSERT_EQ (app::importPresetFile (writePresetFile ("a.pvlnqzpreset", "Alpha")), ReadErrorCode::NoError);
    ASSERT_EQ (app::importPresetFile (writePresetFile ("b.pvlnqzpreset", "Beta")), ReadErrorCode::NoError);
    ASSERT_EQ (app::importPresetFile (writePresetFile ("c.pvlnqzpreset", "Gamma")), ReadErrorCode::NoError);

    auto& presets = x40893_data::DataCenter::getInstance()->presetLibrary;
    ASSERT_EQ (presets.getNumPresets(), 4);   // the factory presets first

    // The copy of the second one goes; an entry leading out of the folder is added by hand.
    auto* manager = x40893_file::PresetFileManager::getInstance();
    // Index 2 is expected to be the copy of Beta, since the rebuilt list below keeps Alpha and
    // Gamma only.
    const auto missing = manager->getInstalledPresetFiles()[2];
    ASSERT_TRUE (missing.deleteFile());
    // The expected code comes from the preset reader on the deleted file, so the test does not fix
    // which code a missing file gives.
    const int missingCode = x40893_file::PresetFileReader (std::make_unique<x40893_data::PresetData>().get()).read (missing);
    ASSERT_NE (missingCode, ReadErrorCode::NoError);
    auto* escape = manager->catalogue->createNewChildElement ("Preset");
    escape->createNewChildElement ("DataID")->addTextElement ("Escape");
    // The entry points outside the preset folder; the rebuilt list of three shows it is not listed
    // either.
    escape->createNewChildElement ("File")->addTextElement ("../PreferencesData.xml");

    // The first failure in catalogue order is the result.
    EXPECT_EQ (app::rebuildPresetList(), missingCode);

    ASSERT_EQ (presets.getNumPresets(), 3);
    EXPECT_EQ (presets.getPresetData (0).information.DataID, "Factory Presets");
    EXPECT_EQ (presets.getPresetData (1).information.DataID, "Alpha");
    EXPECT_EQ (presets.getPresetData (2).information.DataID, "Gamma");

    // The preset window hears of the rebuild also after a failure.
    struct Observer : data::PresetDataChangeBroadcasterObserver
    {
        void presetDataChanged() override { ++calls; }
        int calls = 0;
    } observer;
    data::PresetDataChangeBroadcaster::getInstance()->addListener (&observer);
    app::rebuildPresetList();
    // The notification is delivered through the message loop, so it is pumped before the count is
    // read; exactly one call is expected for one rebuild.
    pump();
    EXPECT_EQ (observer.calls, 1);
    data::PresetDataChangeBroadcaster::getInstance()->removeListener (&observer);
}

// Damaged copies are not listed, so they take no place in the list: with them on disk new
// presets are installed until the list holds the limit, and then the message says why.
TEST_F (FileOperationsTest, ThePresetLimitCountsTheListedPresetsAndItsMessageSaysSo)
{
    auto* manager = x40893_file::PresetFileManager::getInstance();
    const auto folder = x40893_file::PresetFileManager::getPresetDataFolder();
    auto& presets = x40893_data::DataCenter::getInstance()->presetLibrary;
    const int limit = x40893_file::PresetFileManager::maxInstalledPresets;
    // Starts from the factory presets alone, so the counts below are exact.
    ASSERT_EQ (presets.getNumPresets(), 1); // the factory presets

    // A preset of one program, quick to read when hundreds are listed.
    auto smallPreset = [this] (const juce::String& dataId)
    {
        x40893_data::PresetInformation information;
        information.DataID = dataId;
        x40893_file::ZipLibraryFileWriter writer;
        writer.addPresetInformationMember (x40893_file::ZipLibraryFileWriter::presetInformationName,
                                           *x40893_file::PresetFileWriter::createPresetInformationXml (information));
        writer.addProgram (x40893_data::ProgramData());
        const auto file = tmp / (dataId + ".pvlnqzpreset");
        EXPECT_EQ (writer.writeLibraryFile (file), 0);
        return file;
    };
    // Copies the source into the preset folder and adds a matching catalogue entry, the same shape
    // the escape entry in ThePresetListSkipsAMissingCopyAndStillListsTheOthers has.
    auto addEntry = [manager, folder] (const juce::String& dataId, const juce::File& source)
    {
        ASSERT_TRUE (source.copyFileTo (folder.getChildFile (dataId + ".ipvlnqzpreset")));
        auto* entry = manager->catalogue->createNewChildElement ("Preset");
        entry->createNewChildElement ("DataID")->addTextElement (dataId);
        entry->createNewChildElement ("File")->addTextElement (dataId + ".ipvlnqzpreset");
    };

    // limit - 3 more that read and three damaged ones: more copies than the limit on disk.
    const auto junk = tmp / "junk.pvlnqzpreset";
    ASSERT_TRUE (junk.replaceWithText ("not a preset"));
    const auto readable = smallPreset ("Readable");
    // A damaged entry is added whenever n is a multiple of 100, at n = 0, 100, 200 and so on;
    // readable entries number limit - 3.
    for (int n = 0; n < limit - 3; ++n)
    {
        addEntry ("P " + juce::String (n), readable);
        if (n % 100 == 0)
            addEntry ("Damaged " + juce::String (n), junk);
    }
    // The damaged entries make the rebuild report a failure, but the list still holds the factory
    // presets plus limit - 3 readable ones, which is limit - 2.
    EXPECT_NE (app::rebuildPresetList(), ReadErrorCode::NoError);
    ASSERT_EQ (presets.getNumPresets(), limit - 2);

    // Two imports bring the count from limit - 2 to exactly limit; they must not be refused with
    // the generic import failure while damaged copies are on disk.
    EXPECT_NE (app::importPresetFile (smallPreset ("Fresh 1")), ReadErrorCode::FailedToImportPresetData);
    EXPECT_NE (app::importPresetFile (smallPreset ("Fresh 2")), ReadErrorCode::FailedToImportPresetData);
    ASSERT_EQ (presets.getNumPresets(), limit);
    // New imports are appended, so the last one is at index limit - 1.
    EXPECT_EQ (presets.getPresetData (limit - 1).information.DataID, "Fresh 2");

    // The list is full: the import command says so, and points to what removes presets.
    const int entries = manager->catalogue->getNumChildElements();
    chooser.answer (smallPreset ("One Too Many"));
    AlertAnswer answer;
    auto driver = answerAlerts (answer);
    ASSERT_TRUE (invoke (fileImportPresetFile));

    EXPECT_EQ (answer.shown, 1);
    EXPECT_EQ (answer.message, text ("ReadErrorPresetLimitReached"));
    EXPECT_NE (answer.message, text ("ReadErrorFailedToImportPresetData"));
    // The message must contain the quoted text of the MenuOptionInit menu item.
    EXPECT_TRUE (answer.message.contains (juce::String ("\"") + text ("MenuOptionInit") + "\""));
    EXPECT_EQ (presets.getNumPresets(), limit);
    EXPECT_EQ (manager->catalogue->getNumChildElements(), entries);
    // Nor is a copy of the refused preset left in the preset folder.
    EXPECT_FALSE (folder.getChildFile ("One Too Many.ipvlnqzpreset").exists());
}

TEST_F (FileOperationsTest, AUserUnitLoadsIntoItsSlotOrReportsWhyNot)
{
    const auto osc = unitpackage::unitOf ("osc", "Saw").writeTo (tmp / "saw.pvlnqzunit");
    const auto delay = unitpackage::unitOf ("delfx", "Echo").writeTo (tmp / "echo.pvlnqzunit");
    auto& user = x40893_data::DataCenter::getInstance()->userData;

    // Each case loads one package into a slot of the list given by paneModule; the case texts name
    // 4 as the oscillator list and 2 as the delay list.
    struct Case { const char* what; juce::File file; int slot, paneModule, expectedCode; };
    const Case cases[] = {
        { "oscillator on its list",     osc,   3,  4, ReadErrorCode::NoError },
        { "oscillator on delay list",   osc,   3,  2, ReadErrorCode::UserUnitFileWrongModule },
        { "slot the list does not have",osc,   16, 4, ReadErrorCode::FailedToImportUserUnitData },
        { "delay beyond its 8 slots",   delay, 9,  2, ReadErrorCode::FailedToImportUserUnitData },
        { "negative slot",              delay, -1, 2, ReadErrorCode::FailedToImportUserUnitData },
        { "missing file",               tmp / "none.pvlnqzunit", 0, 4,
                                        x40893_file::UserUnitFileReader (std::make_unique<x40893_data::UserUnitData>().get()).read (tmp / "none.pvlnqzunit") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        undo().clearUndoHistory();
        // Element 8 of the delay data is copied before each case and compared after a failure, so
        // a rejected load must not write into it.
        const auto spareBefore = user.userDelFXData[8];

        AlertAnswer answer;
        auto driver = answerAlerts (answer);
        EXPECT_EQ (app::loadUserUnitFile (c.file, c.slot, c.paneModule), c.expectedCode);

        if (c.expectedCode == ReadErrorCode::NoError)
        {
            EXPECT_EQ (answer.shown, 0);
            EXPECT_EQ (user.userOscData[3].state, UserUnitSlotState::Loaded);
            EXPECT_EQ (user.userOscData[3].header.getName(), "Saw");
            EXPECT_EQ (undo().getUndoDescription(), "LoadUserOscData");
            // Undoing the load must empty the slot again, which also leaves slot 3 empty for the
            // next case.
            ASSERT_TRUE (undo().undo());
            EXPECT_EQ (user.userOscData[3].state, UserUnitSlotState::Empty);
        }
        else
        {
            EXPECT_EQ (answer.shown, 1);
            EXPECT_EQ (answer.message, text (ReadErrorCode::getMessageKey (c.expectedCode).toRawUTF8()));
            // A failed load adds no undo step, since the history was cleared at the start of the
            // case.
            EXPECT_FALSE (undo().canUndo());
            EXPECT_TRUE (user.userDelFXData[8] == spareBefore);
        }
    }
}

TEST_F (FileOperationsTest, DroppedFilesGoThroughTheirChecks)
{
    const auto other = writeLibraryFile ("drop.pvlnqzlib", "Dropped");
    const auto program = tmp / "p.pvlnqzprog";
    x40893_data::ProgramData p;
    p.setProgramName ("From File");
    ASSERT_EQ (x40893_file::ProgramFileWriter (&p).write (program), WriteErrorCode::NoError);

    // An edited library and Cancel: nothing is opened.
    rename (0, "Edited");
    {
        AlertAnswer answer;
        answer.button = 0;
        auto driver = answerAlerts (answer);
        // The dropped library goes through the same discard question as Open; button 0 cancels it.
        app::openDroppedLibraryFile (other);
        EXPECT_EQ (answer.shown, 1);
    }
    EXPECT_EQ (nameOf (0), "Edited");

    // Two programs selected: the program file goes nowhere and nothing is shown.
    ui::SelectedProgramStatus::getInstance()->setSelectedPrograms ({ 4, 9 });
    app::loadDroppedProgramFile (program);
    EXPECT_EQ (nameOf (4), "Init Program");
    EXPECT_EQ (nameOf (9), "Init Program");

    // One selected: loaded into it as one undoable step.
    ui::SelectedProgramStatus::getInstance()->setSelectedPrograms ({ 9 });
    app::loadDroppedProgramFile (program);
    EXPECT_EQ (nameOf (9), "From File");
    EXPECT_EQ (undo().getUndoDescription(), "LoadProgram");
    ASSERT_TRUE (undo().undo());
    EXPECT_EQ (nameOf (9), "Init Program");
}

TEST_F (FileOperationsTest, WithAModalDialogOpenNothingAsksAndNothingIsReplaced)
{
    rename (0, "Edited");
    auto* state = ui::ModalDialogState::getInstance();
    bool wasOpen = false;
    // enterModal records in wasOpen whether a modal dialog was already open, and leaveModal gets
    // it back at the end.
    state->enterModal (wasOpen);

    chooser.answer (tmp / "x.pvlnqzlib");
    // While a modal dialog is open the chooser is not shown, so the queued answer stays unused and
    // no request is recorded.
    EXPECT_FALSE (app::chooseFile ({}).has_value());
    EXPECT_FALSE (app::saveLibraryAs());
    // The discard check returns 1 without showing a question, and Save As writes nothing.
    EXPECT_EQ (app::checkDiscardChanges(), 1);
    EXPECT_TRUE (chooser.requests.empty());
    // None of these calls leaves the modal state.
    EXPECT_TRUE (state->isModalDialogOpen());

    state->leaveModal (wasOpen);
    EXPECT_EQ (nameOf (0), "Edited");
}
