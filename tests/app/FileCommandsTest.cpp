/*
 * Drives the File menu commands through the application's command manager and checks what they
 * leave behind. It looks at the library, the user units, the undo history, the edited flag, the
 * last saved file and the files on disk. The chooser, answerAlerts, pump and text come from the
 * included test support: chooser.answer or chooser.cancel decides what the next file chooser
 * returns, and chooser.requests records each chooser's title, patterns and mode. invokeAnswering
 * runs a command while an alert driver presses a given button, and reports how many dialogs were
 * shown and what they said. Most tests loop over a Case table under SCOPED_TRACE and reset the
 * shared singletons at the start of each case, because all cases run in one process.
 */
#include "app/fileops/ApplicationFileOperations.h"
#include "app/menu/ApplicationMenuManager.h"
#include "base/DataEditStatus.h"
#include "base/DebugModeModel.h"
#include "base/LastSavedFileStatus.h"
#include "data/actions/ApplicationUndoManager.h"
#include "base/ScopedListenerRegistration.h"
#include "data/DataCenter.h"
#include "data/DataChangeBroadcaster.h"
#include "data/SelectedProgramStatus.h"
#include "data/actions/SetProgramNameAction.h"
#include "data/tuning/TuningGlobals.h"
#include "ui/ModalDialogState.h"
#include "files/LibraryFileReader.h"
#include "files/LibraryFileWriter.h"
#include "files/presets/PresetFileManager.h"
#include "files/presets/PresetFileReader.h"
#include "files/presets/PresetFileWriter.h"
#include "files/ProgramFileReader.h"
#include "files/ReadErrorCode.h"
#include "files/alldata/VoicingEditorLibraryDataImporter.h"
#include "files/TuneOctFileReader.h"
#include "files/TuneScaleFileReader.h"
#include "files/WriteErrorCode.h"
#include "tuning_ui/TuningImportComponent.h"
#include "tuning_ui/TuningTemplateComponent.h"
#include "ui/CommandIds.h"
#include "ui/CustomTabbedComponent.h"
#include "ui/SelectedUserDelFXStatus.h"
#include "ui/SelectedUserModFXStatus.h"
#include "ui/SelectedUserOscStatus.h"
#include "ui/dialogs/PresetInformationEditComponent.h"
#include "window/MainComponent.h"
#include "window/MainWindowManager.h"

#include "files/UserUnitPackageSupport.h"
#include "support/ApplicationShellFixture.h"

#include <cstring>
#include <functional>

namespace app = x40893_application;
using namespace ui::commands;
using x40893_data::LibraryData;

namespace
{
class FileCommandsTest : public qztest::ApplicationShellFixture
{
protected:
    void TearDown() override
    {
        // Several tests change this global, at 858 and 1100, so it goes back to 6 before the next
        // test. In the tuning test's mapping, 6 is scale 0, because slots below 6 are octaves.
        currentTuningSlot = 6;
        ApplicationShellFixture::TearDown();
    }

    LibraryData& library() { return x40893_data::DataCenter::getInstance()->library; }
    x40893_data::UserData& units() { return x40893_data::DataCenter::getInstance()->userData; }
    application::ApplicationUndoManager& undo() { return *application::ApplicationUndoManager::getInstance(); }
    bool isEdited() { return application::DataEditStatus::getInstance()->isEdited(); }
    juce::String lastSaved() { return application::LastSavedFileStatus::getInstance()->getLastSavedFile(); }
    juce::String nameOf (int program) { return library().getProgram (program).getProgramName().trim(); }
    int numPresets() { return x40893_data::DataCenter::getInstance()->presetLibrary.getNumPresets(); }

    bool invoke (int command)
    {
        return x40893_menu::ApplicationMenuManager::getInstance()->commandManager.invokeDirectly (command, false);
    }

    // Runs the command while a driver answers its message dialogs; what they said.
    AlertAnswer invokeAnswering (int command, int button = 1)
    {
        AlertAnswer answer;
        answer.button = button;
        // The driver is held until the function returns, so it answers only the dialogs this
        // command opens. Tests expect shown to be 0 when the command asked and reported nothing.
        auto driver = answerAlerts (answer);
        invoke (command);
        return answer;
    }

    void selectPrograms (std::vector<int> rows) { ui::SelectedProgramStatus::getInstance()->setSelectedPrograms (rows); }

    // A library with every kind of data, texts included, that a reset must not leave behind.
    static void fillWithEverything (LibraryData& lib, const juce::String& mark)
    {
        for (int i = 0; i < LibraryData::numPrograms; ++i)
        {
            auto& program = lib.getProgram (i);
            program.setProgramName (mark + juce::String (i));
            program.information.programmer = mark + " programmer";
            program.information.comment = mark + " comment";
        }
        // One favourite is moved off its default so that a command which left the old favourites
        // behind would fail the memcmp in expectSameLibrary.
        lib.favorites.programNumbers[1][7] = 499;
        for (auto& scale : lib.tuneScales)
        {
            // Note 60 of each scale and note 3 of each octave are moved off the default so that a
            // leftover tuning shows up as a difference.
            scale.setNote (60, { 61, 1, 2 });
            scale.information.programmer = mark + " scale programmer";
            scale.information.comment = mark + " scale comment";
        }
        for (auto& octave : lib.tuneOcts)
        {
            octave.setNote (3, { 4, 5, 6 });
            octave.information.programmer = mark + " octave programmer";
            octave.information.comment = mark + " octave comment";
        }
    }

    static void expectSameLibrary (const LibraryData& actual, const LibraryData& expected)
    {
        // ASSERT stops the helper at the first program that differs, while the scales and octaves
        // are each reported on their own.
        for (int i = 0; i < LibraryData::numPrograms; ++i)
            ASSERT_TRUE (actual.getProgram (i) == expected.getProgram (i)) << "program " << i;
        EXPECT_EQ (std::memcmp (&actual.favorites.programNumbers, &expected.favorites.programNumbers,
                                sizeof (expected.favorites.programNumbers)), 0);
        for (int i = 0; i < LibraryData::numTuneScales; ++i)
            EXPECT_TRUE (actual.getTuneScale (i) == expected.getTuneScale (i)) << "scale " << i;
        for (int i = 0; i < LibraryData::numTuneOcts; ++i)
            EXPECT_TRUE (actual.getTuneOct (i) == expected.getTuneOct (i)) << "octave " << i;
    }

    // An undoable edit, as the views make one.
    void rename (int program, const juce::String& name)
    {
        // Each rename is its own transaction and therefore its own undo step, which leaves canUndo
        // true and marks the library edited.
        undo().beginNewTransaction ("Rename");
        ASSERT_TRUE (undo().perform (new x40893_action::SetProgramNameAction (program, name)));
    }

    juce::File writeLibraryFile (const juce::String& name, const LibraryData& lib)
    {
        const auto file = tmp / name;
        // EXPECT is used because the helper returns a value; gtest's ASSERT macros can only be
        // used in functions that return void.
        EXPECT_EQ (x40893_file::LibraryFileWriter (&lib).write (file), WriteErrorCode::NoError);
        return file;
    }

    juce::File writePresetFile (const juce::String& name, const juce::String& dataId)
    {
        auto preset = std::make_unique<x40893_data::PresetData>();
        // Only the DataID is set, so the imported preset can be told apart by it among the presets
        // already installed.
        preset->information.DataID = dataId;
        const auto file = tmp / name;
        EXPECT_EQ (x40893_file::PresetFileWriter (preset.get()).write (file), WriteErrorCode::NoError);
        return file;
    }

    // The older editor's all-data file that the file tests' script writes.
    juce::File writeAllDataFile()
    {
        const auto script = juce::File (QZ_SOURCE_DIR).getChildFile ("tests/files/make_alldata.py");
        const auto folder = tmp / "alldata";
        const auto command = "python3 " + script.getFullPathName().quoted() + " " + folder.getFullPathName().quoted();
        // This needs python3 on the path. A non-zero exit is reported, but the path is returned
        // anyway, and the later reads then fail.
        EXPECT_EQ (std::system (command.toRawUTF8()), 0);
        return folder.getChildFile ("valid.pvlnqz_all");
    }

    ziptest::TempFolder tmp;
};

template <typename Content>
Content* contentOf (juce::Component& modal)
{
    // Returns nullptr when the modal component is not a DialogWindow or holds other content, so a
    // driver can pass over modals it does not handle.
    if (auto* window = dynamic_cast<juce::DialogWindow*> (&modal))
        return dynamic_cast<Content*> (window->getContentComponent());
    return nullptr;
}
} // namespace

// New, Open and the older editor's import each put a whole library in place: nothing of the old
// one stays, the tunings' texts included; not undoable, not edited.
TEST_F (FileCommandsTest, ReplacingTheLibraryLeavesNothingOfTheOldOne)
{
    auto fromFile = std::make_unique<LibraryData>();
    // The texts are marked "File" while the library being replaced is marked "Old", so any
    // leftover from the old library differs from the expectation.
    fillWithEverything (*fromFile, "File");
    const auto libraryFile = writeLibraryFile ("from file.pvlnqzlib", *fromFile);
    // What the file gives a fresh library (a library file carries no texts of the tunings).
    auto opened = std::make_unique<LibraryData>();
    ASSERT_EQ (x40893_file::LibraryFileReader (opened.get()).read (libraryFile), ReadErrorCode::NoError);
    const auto allData = writeAllDataFile();
    auto imported = std::make_unique<LibraryData>();
    ASSERT_EQ (x40893_file::VoicingEditorLibraryDataImporter (imported.get()).read (allData), ReadErrorCode::NoError);

    // Only Open records the chosen file as the last saved one; New and the import clear it to the
    // empty string.
    struct Case { const char* what; int command; juce::File chosen; const LibraryData* expected; juce::String lastSaved; };
    const auto fresh = std::make_unique<LibraryData>();
    const Case cases[] = {
        { "new",    fileNew,                     {},          fresh.get(),    "" },
        { "open",   fileOpen,                    libraryFile, opened.get(),   libraryFile.getFullPathName() },
        { "import", fileImportVoicingEditorFile, allData,     imported.get(), "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        fillWithEverything (library(), "Old");
        rename (0, "Edited");
        application::DataEditStatus::getInstance()->setEdited (false);   // so no question is asked
        // An earlier path is set so the test can see each command replace it.
        application::LastSavedFileStatus::getInstance()->setLastSavedFile ((tmp / "old.pvlnqzlib").getFullPathName());
        // New uses no chooser, so an empty juce::File stands for the case where nothing is
        // answered.
        if (c.chosen != juce::File())
            chooser.answer (c.chosen);

        // Zero dialogs means that no discard question was asked, because the flag was cleared, and
        // that no error was shown.
        EXPECT_EQ (invokeAnswering (c.command).shown, 0);

        expectSameLibrary (library(), *c.expected);
        // Replacing the library must also drop the undo step of the rename at 663.
        EXPECT_FALSE (undo().canUndo());
        EXPECT_FALSE (isEdited());
        EXPECT_EQ (lastSaved(), c.lastSaved);
    }
}

// The opening commands read the file the user chose, whatever its name ends in.
TEST_F (FileCommandsTest, OpeningCommandsReadTheFileChosen)
{
    auto inZip = std::make_unique<LibraryData>();
    inZip->getProgram (0).setProgramName ("In Zip");
    auto decoy = std::make_unique<LibraryData>();
    decoy->getProgram (0).setProgramName ("Decoy");
    // Each real file has a decoy with the same base name and the pattern's extension, so a command
    // that swapped the extension would read the decoy and fail the check.
    writeLibraryFile ("x.zip", *inZip);
    writeLibraryFile ("x.pvlnqzlib", *decoy);
    writePresetFile ("p.zip", "Zipped Preset");
    writePresetFile ("p.pvlnqzpreset", "Decoy Preset");
    writeAllDataFile().copyFileTo (tmp / "all.bak");

    const auto allDataLibrary = std::make_unique<LibraryData>();
    ASSERT_EQ (x40893_file::VoicingEditorLibraryDataImporter (allDataLibrary.get()).read (tmp / "all.bak"), ReadErrorCode::NoError);

    // The preset import appends, so the new preset is expected at index presetsBefore.
    const int presetsBefore = numPresets();

    struct Case
    {
        const char* what;
        int command;
        const char* file;
        const char* titleKey;
        const char* patterns;
        std::function<bool()> opened;
    };
    const Case cases[] = {
        { "open", fileOpen, "x.zip", "FileOpenLibraryTitle", "*.pvlnqzlib",
          [&] { return nameOf (0) == "In Zip" && lastSaved() == (tmp / "x.zip").getFullPathName(); } },
        { "preset", fileImportPresetFile, "p.zip", "FileImportPresetTitle", "*.pvlnqzpreset",
          [&] { return numPresets() == presetsBefore + 1
                       && x40893_data::DataCenter::getInstance()->presetLibrary.getPresetData (presetsBefore).information.DataID == "Zipped Preset"; } },
        { "import", fileImportVoicingEditorFile, "all.bak", "FileImportVeTitle", "*.pvlnqz_all",
          [&] { return library().getProgram (0) == allDataLibrary->getProgram (0) && library().getProgram (499) == allDataLibrary->getProgram (499); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Clearing the requests makes index 0 this command's own request.
        chooser.requests.clear();
        chooser.answer (tmp / c.file);
        EXPECT_EQ (invokeAnswering (c.command).shown, 0);
        EXPECT_TRUE (c.opened());

        ASSERT_EQ (chooser.requests.size(), 1u);
        EXPECT_EQ (chooser.requests[0].title, text (c.titleKey));
        // The pattern only filters what the chooser offers; the .zip and .bak files chosen are
        // read anyway.
        EXPECT_EQ (chooser.requests[0].patterns, c.patterns);
        EXPECT_EQ (chooser.requests[0].mode, app::FileChooserRequest::Mode::open);
    }
}

// The older editor's import replaces the library as Open does, so it asks about the edits first.
TEST_F (FileCommandsTest, ImportingTheOlderEditorsFileAsksAboutTheEditsFirst)
{
    const auto allData = writeAllDataFile();
    const auto broken = tmp / "broken.pvlnqz_all";
    ASSERT_TRUE (broken.replaceWithText ("not an all-data file"));

    // answer is the button pressed on the discard question: 0 ends the command before the chooser,
    // and 2 goes on to the chooser. readError is read straight from the importer so the expected
    // message matches its own code.
    struct Case { const char* what; int answer; juce::File chosen; bool expectChooser, expectImported; int readError; };
    const Case cases[] = {
        { "cancel",          0, allData, false, false, 0 },
        { "no",              2, allData, true,  true,  0 },
        { "no, broken file", 2, broken,  true,  false,
          x40893_file::VoicingEditorLibraryDataImporter (std::make_unique<LibraryData>().get()).read (broken) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from an initialised library and an empty history, and one rename makes
        // the library edited so the question is asked.
        library().initialise();
        undo().clearUndoHistory();
        rename (3, "Edited");
        ASSERT_TRUE (isEdited());
        chooser.requests.clear();
        if (c.expectChooser)
            chooser.answer (c.chosen);

        AlertAnswer answer;
        answer.button = c.answer;
        // In the broken-file case a second dialog, the read error, follows the question, and shown
        // reaches 2.
        auto driver = answerAlerts (answer, 2);
        invoke (fileImportVoicingEditorFile);

        EXPECT_EQ (chooser.requests.size(), c.expectChooser ? 1u : 0u);
        // The recorded title is that of the last dialog shown: the error dialog when the read
        // failed, otherwise the discard question.
        EXPECT_EQ (answer.title, c.readError != 0 ? text ("CommonErrorDialogTitle") : text ("FileDiscardCheckTitle"));
        EXPECT_EQ (answer.shown, c.readError != 0 ? 2 : 1);
        if (c.readError != 0)
            EXPECT_EQ (answer.message, text (ReadErrorCode::getMessageKey (c.readError).toRawUTF8()));

        // The rename survives, along with its undo step and the edited flag, only when nothing was
        // imported.
        EXPECT_EQ (nameOf (3) == "Edited", ! c.expectImported);
        EXPECT_EQ (undo().canUndo(), ! c.expectImported);
        EXPECT_EQ (isEdited(), ! c.expectImported);
    }
}

TEST_F (FileCommandsTest, AProgramGoesToAFileAndComesBackAsOneUndoStep)
{
    library().getProgram (3).setProgramName ("Third");
    library().getProgram (3).information.programmer = "Someone";
    selectPrograms ({ 3 });

    // The name chosen ends in .txt, but the file is written as third.pvlnqzprog.
    chooser.answer (tmp / "third.txt");
    EXPECT_EQ (invokeAnswering (fileSaveProgram).shown, 0);
    const auto written = tmp / "third.pvlnqzprog";
    ASSERT_TRUE (written.existsAsFile());
    EXPECT_EQ (chooser.requests.back().title, text ("FileSaveProgramTitle"));
    EXPECT_EQ (chooser.requests.back().patterns, "*.pvlnqzprog");
    EXPECT_EQ (chooser.requests.back().mode, app::FileChooserRequest::Mode::save);
    x40893_data::ProgramData reread;
    ASSERT_EQ (x40893_file::ProgramFileReader (&reread).read (written), ReadErrorCode::NoError);
    EXPECT_TRUE (reread == library().getProgram (3));
    EXPECT_FALSE (undo().canUndo());   // saving changes nothing undoable

    selectPrograms ({ 8 });
    chooser.answer (written);
    EXPECT_EQ (invokeAnswering (fileLoadProgram).shown, 0);
    EXPECT_EQ (chooser.requests.back().title, text ("FileLoadProgramTitle"));
    EXPECT_EQ (chooser.requests.back().patterns, "*.pvlnqzprog");
    EXPECT_TRUE (library().getProgram (8) == library().getProgram (3));
    // Loading is undoable, unlike saving, and it marks the library edited.
    EXPECT_EQ (undo().getUndoDescription(), "LoadProgram");
    EXPECT_TRUE (isEdited());
    ASSERT_TRUE (undo().undo());
    // Undoing the load gives program 8 back the name an untouched program has.
    EXPECT_EQ (nameOf (8), "Init Program");
    EXPECT_FALSE (undo().canUndo());

    // A file that cannot be read, and one that cannot be written, are reported and change nothing.
    const auto missing = tmp / "missing.pvlnqzprog";
    x40893_data::ProgramData unused;
    // The expected message comes from the reader's own code for the missing file.
    const int missingCode = x40893_file::ProgramFileReader (&unused).read (missing);
    ASSERT_NE (missingCode, ReadErrorCode::NoError);
    chooser.answer (missing);
    auto answer = invokeAnswering (fileLoadProgram);
    EXPECT_EQ (answer.shown, 1);
    EXPECT_EQ (answer.message, text (ReadErrorCode::getMessageKey (missingCode).toRawUTF8()));
    EXPECT_FALSE (undo().canUndo());

    // The parent folder does not exist, so the write fails with OpenFile.
    chooser.answer ((tmp / "no folder").getChildFile ("p"));
    answer = invokeAnswering (fileSaveProgram);
    EXPECT_EQ (answer.shown, 1);
    EXPECT_EQ (answer.message, text (WriteErrorCode::getMessageKey (WriteErrorCode::OpenFile).toRawUTF8()));

    // Cancelled: nothing asked further, nothing changed.
    const auto requests = chooser.requests.size();
    chooser.cancel();
    EXPECT_EQ (invokeAnswering (fileLoadProgram).shown, 0);
    // A cancelled chooser still counts as a request, but no dialog follows.
    EXPECT_EQ (chooser.requests.size(), requests + 1);
    EXPECT_FALSE (undo().canUndo());
}

// Load and Save Tuning work on the user octave or user scale being edited.
TEST_F (FileCommandsTest, ATuningGoesToAFileAndComesBackIntoTheSlotBeingEdited)
{
    struct Case
    {
        const char* what;
        int slot;
        const char* saveTitle, *savePattern, *loadTitle, *loadPattern, *written, *transaction;
    };
    const Case cases[] = {
        { "octave 3", 2, "FileSaveTuneOctTitle", "*.pvlnqztuno", "FileLoadTuneOctTitle",
          "*.pvlnqztuno;*.pvlntuno;*.slvntuno;*.ostnvtuno", "oct.pvlnqztuno", "LoadTuneOct" },
        { "scale 4", 9, "FileSaveTuneScaleTitle", "*.pvlnqztuns", "FileLoadTuneScaleTitle",
          "*.pvlnqztuns;*.pvlntuns;*.slvntuns", "scale.pvlnqztuns", "LoadTuneScale" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Slots 0 to 5 are octaves, and slots from 6 up are scales at index slot minus 6. For
        // example, the case slot 9 is scale index 3, named scale 4.
        const bool octave = c.slot < 6;
        auto notes = [&]() -> juce::MemoryBlock
        {
            // The notes are read again at every call, so each comparison sees the library as it is
            // at that moment.
            return octave ? juce::MemoryBlock (library().getTuneOct (c.slot).binary, sizeof (library().getTuneOct (c.slot).binary))
                          : juce::MemoryBlock (library().getTuneScale (c.slot - 6).binary, sizeof (library().getTuneScale (c.slot - 6).binary));
        };

        // One note is changed so that the saved bytes differ from the default that the reset
        // restores.
        if (octave)
            library().getTuneOct (c.slot).setNote (5, { 6, 7, 8 });
        else
            library().getTuneScale (c.slot - 6).setNote (70, { 71, 9, 10 });
        const auto saved = notes();
        // The global slot decides which tuning Save Tuning and Load Tuning act on.
        currentTuningSlot = (std::uint8_t) c.slot;

        // The chosen name has no extension, "oct" or "scale", and the command writes the file with
        // the tuning's extension, as the check below expects.
        chooser.answer (tmp / juce::String (c.written).upToFirstOccurrenceOf (".", false, false));
        EXPECT_EQ (invokeAnswering (fileSaveTuning).shown, 0);
        EXPECT_EQ (chooser.requests.back().title, text (c.saveTitle));
        EXPECT_EQ (chooser.requests.back().patterns, c.savePattern);
        ASSERT_TRUE ((tmp / c.written).existsAsFile());

        // Back to equal temperament, then the file brings the tuning back as one undo step.
        if (octave)
            library().getTuneOct (c.slot).resetToDefault();
        else
            library().getTuneScale (c.slot - 6).resetToDefault();
        // With the history empty, the only undo step after loading is the load itself.
        undo().clearUndoHistory();

        chooser.answer (tmp / c.written);
        EXPECT_EQ (invokeAnswering (fileLoadTuning).shown, 0);
        EXPECT_EQ (chooser.requests.back().title, text (c.loadTitle));
        EXPECT_EQ (chooser.requests.back().patterns, c.loadPattern);
        // The load chooser may return several files, although only one is given here.
        EXPECT_EQ (chooser.requests.back().mode, app::FileChooserRequest::Mode::openSeveral);
        EXPECT_EQ (notes(), saved);
        EXPECT_EQ (undo().getUndoDescription(), c.transaction);
        ASSERT_TRUE (undo().undo());
        // Undoing the load brings the default back, which differs from the saved notes.
        EXPECT_NE (notes(), saved);

        // A file of another kind is reported and loads nothing.
        chooser.answer (tmp / "oct.txt");
        // The file holds plain text, so loading it ends in the error dialog and adds no undo step.
        ASSERT_TRUE ((tmp / "oct.txt").replaceWithText ("not a tuning"));
        const auto answer = invokeAnswering (fileLoadTuning);
        EXPECT_EQ (answer.shown, 1);
        EXPECT_EQ (answer.title, text ("CommonErrorDialogTitle"));
        EXPECT_FALSE (undo().canUndo());
    }
}

// A unit package goes to its module's page: on another page into the first free slot, on its
// own page into the selected slot.
TEST_F (FileCommandsTest, AUserUnitGoesToItsPageAndSlot)
{
    // The unit import switches the main window's tabs, so the window must exist before the command
    // runs.
    auto* window = x40893_ui::MainWindowManager::getInstance()->createMainWindow ("parvoline qz Raruv Rezudadid");
    ASSERT_NE (window, nullptr);
    auto& tabs = x40893_ui::MainWindowManager::getInstance()->getMainComponent()->getTabs();

    const auto osc = unitpackage::unitOf ("osc", "Saw").writeTo (tmp / "saw.pvlnqzunit");
    const auto modfx = unitpackage::unitOf ("modfx", "Chorus").writeTo (tmp / "chorus.ostvunit");
    const auto delfx = unitpackage::unitOf ("delfx", "Echo").writeTo (tmp / "echo.kvzdigunit");
    // A package for the "global" module, which has no slot list to take a unit.
    const auto global = unitpackage::Package::unit (unitpackage::manifest ("global"), unitpackage::payload ("UGLB", 64))
                            .writeTo (tmp / "global.pvlnqzunit");
    // A zero-filled 1024-byte record, so the slot counts as occupied.
    const auto occupied = x40893_data::UserOscData (juce::MemoryBlock (1024, true));

    struct Case
    {
        const char* what;
        juce::File file;
        int startTab;
        std::vector<int> oscSelection;
        int occupiedOscSlots, occupiedModFXSlots;
        int expectedTab, expectedSlot, expectedCode;
    };
    // Worked cases: from tab 0 with oscillator slots 0 and 1 taken, the unit goes to tab 1, slot
    // 2. On its own page with {7, 5} selected it goes to slot 5, even with all 16 taken. With
    // nothing selected and 3 taken it goes to slot 3. With 15 modulation slots taken it goes to
    // slot 15. An expected slot of -1 means an error is expected.
    const Case cases[] = {
        { "other page: first free slot",    osc,   0, { 5 }, 2,  0,  1, 2, 0 },
        { "own page: the selected slot",    osc,   1, { 7, 5 }, 16, 0, 1, 5, 0 },
        { "own page, nothing selected",     osc,   1, {},    3,  0,  1, 3, 0 },
        { "modulation effects all taken",   modfx, 0, { 0 }, 0,  16, 2, -1, ReadErrorCode::FailedToFindFreeModFXSlot },
        { "modulation effect, one free",    modfx, 0, { 0 }, 0,  15, 2, 15, 0 },
        { "own page, a row it has not",     delfx, 3, {},    0,  0,  3, -1, ReadErrorCode::FailedToImportUserUnitData },
        { "a module without a list",        global, 0, { 0 }, 0, 0,  0, -1, ReadErrorCode::InvalidModuleForUserUnitFile },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Occupied slots are filled from index 0 up, so the first free slot is the count of
        // occupied ones.
        units() = x40893_data::UserData();
        for (int i = 0; i < c.occupiedOscSlots; ++i)
            units().userOscData[(size_t) i] = occupied;
        for (int i = 0; i < c.occupiedModFXSlots; ++i)
            units().userModFXData[(size_t) i] = x40893_data::UserModFXData (juce::MemoryBlock (1024, true));
        tabs.setCurrentTabIndex (c.startTab);
        ui::SelectedUserOscStatus::getInstance()->setSelectedSlots (c.oscSelection);
        ui::SelectedUserDelFXStatus::getInstance()->setSelectedSlots ({ 9 });   // only a stale selection could hold it
        // With the history cleared, canUndo shows whether this import made a step.
        undo().clearUndoHistory();

        chooser.answer (c.file);
        const auto answer = invokeAnswering (fileImportUserUnit);
        // Every page offers all three unit extensions.
        EXPECT_EQ (chooser.requests.back().patterns, "*.pvlnqzunit;*.ostvunit;*.kvzdigunit");
        EXPECT_EQ (tabs.getCurrentTabIndex(), c.expectedTab);

        if (c.expectedCode != 0)
        {
            EXPECT_EQ (answer.shown, 1);
            EXPECT_EQ (answer.message, text (ReadErrorCode::getMessageKey (c.expectedCode).toRawUTF8()));
            EXPECT_FALSE (undo().canUndo());
            continue;
        }

        EXPECT_EQ (answer.shown, 0);
        const bool isOsc = c.file == osc;
        // Casting to the shared base type lets the conditional bind either array's slot to one
        // reference.
        const auto& slot = isOsc ? (const x40893_data::UserUnitSlotData&) units().userOscData[(size_t) c.expectedSlot]
                                 : units().userModFXData[(size_t) c.expectedSlot];
        EXPECT_EQ (slot.state, UserUnitSlotState::Loaded);
        EXPECT_EQ (slot.header.getName(), isOsc ? "Saw" : "Chorus");
        EXPECT_EQ (undo().getUndoDescription(), isOsc ? "LoadUserOscData" : "LoadUserModFXData");
        const auto selection = isOsc ? ui::SelectedUserOscStatus::getInstance()->getSelectedSlots()
                                     : ui::SelectedUserModFXStatus::getInstance()->getSelectedSlots();
        // The selection moves to the slot that was loaded.
        EXPECT_EQ (selection, std::vector<int> { c.expectedSlot });
    }

    // A cancelled chooser changes nothing and says nothing.
    undo().clearUndoHistory();
    chooser.cancel();
    EXPECT_EQ (invokeAnswering (fileImportUserUnit).shown, 0);
    EXPECT_FALSE (undo().canUndo());

    // Without the main window there is no page to put the unit on.
    x40893_ui::MainWindowManager::getInstance()->deleteMainWindow();
    chooser.answer (osc);
    const auto answer = invokeAnswering (fileImportUserUnit);
    // With no main window the import fails, reports the unit import error and adds no undo step.
    EXPECT_EQ (answer.message, text ("ReadErrorFailedToImportUserUnitData"));
    EXPECT_FALSE (undo().canUndo());
}

// Save Preset writes the library's programs without their texts, described by the dialog; a
// cancelled or closed dialog writes nothing.
TEST_F (FileCommandsTest, SavePresetWritesOnlyWhenTheDialogSaysOk)
{
    x40893_application::DebugModeModel::getInstance()->developerMode = true;
    const int presetsBefore = numPresets();
    library().getProgram (0).setProgramName ("First");
    library().getProgram (499).setProgramName ("Last");
    library().getProgram (499).information.programmer = "Someone";
    library().getProgram (499).information.comment = "Private note";

    enum class Ending { ok, cancel, escape };
    struct Case { const char* what; Ending ending; const char* name; };
    const Case cases[] = {
        { "ok",     Ending::ok,     "ok" },
        { "cancel", Ending::cancel, "cancel" },
        { "escape", Ending::escape, "escape" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        chooser.answer (tmp / c.name);
        // The driver fills the preset dialog and ends it in the way the case names. It returns
        // false for any other modal component.
        qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
        {
            auto* dialog = contentOf<PresetInformationEditComponent> (modal);
            if (dialog == nullptr)
                return false;
            dialog->getDataIdEditor().setText ("qz-user-1");
            dialog->getNameEditor().setText ("My Set");
            dialog->getVersionSlider().setValue (2.0);
            dialog->getProgramCountSlider().setValue (500.0);
            switch (c.ending)
            {
                case Ending::ok:     dialog->getOkButton().triggerClick(); break;
                case Ending::cancel: dialog->getCancelButton().triggerClick(); break;
                case Ending::escape:
                    if (auto* peer = modal.getPeer())
                        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
                    break;
            }
            return true;
        });
        invoke (fileSavePreset);
        EXPECT_TRUE (driver.stepDone());
        EXPECT_EQ (chooser.requests.back().title, text ("FileSavePresetTitle"));
        EXPECT_EQ (chooser.requests.back().patterns, "*.pvlnqzpreset");

        const auto file = tmp / (juce::String (c.name) + ".pvlnqzpreset");
        // Every case answers the chooser, but only OK leaves a file.
        ASSERT_EQ (file.existsAsFile(), c.ending == Ending::ok);
        if (c.ending != Ending::ok)
            continue;

        auto preset = std::make_unique<x40893_data::PresetData>();
        ASSERT_EQ (x40893_file::PresetFileReader (preset.get()).read (file), ReadErrorCode::NoError);
        EXPECT_EQ (preset->information.DataID, "qz-user-1");
        EXPECT_EQ (preset->information.Name, "My Set");
        EXPECT_EQ (preset->information.Version, 2);
        EXPECT_EQ (preset->information.NumOfProg, 500);
        for (int i = 0; i < x40893_data::PresetData::numPrograms; ++i)
        {
            // The preset keeps each program's 1024 bytes but drops its programmer and comment
            // texts, even for program 499, which has both in the library.
            ASSERT_EQ (std::memcmp (preset->getProgram (i).binary, library().getProgram (i).binary, 1024), 0) << i;
            ASSERT_TRUE (preset->getProgram (i).information.programmer.isEmpty()) << i;
            ASSERT_TRUE (preset->getProgram (i).information.comment.isEmpty()) << i;
        }
    }

    // The library and the installed presets are not touched.
    EXPECT_EQ (numPresets(), presetsBefore);
    // Writing the preset leaves the library's texts in place.
    EXPECT_EQ (library().getProgram (499).information.programmer, "Someone");
    EXPECT_FALSE (undo().canUndo());
}

// The two tuning dialogs open from the menu with their titles, inside the modal bracket.
TEST_F (FileCommandsTest, TheTuningDialogsOpenFromTheMenu)
{
    struct Case { const char* what; int command; const char* titleKey; };
    const Case cases[] = {
        { "import window", fileImportTuningWindow, "ImportTuningDialogTitle" },
        { "template",      fileTuningTemplate,     "TuningTemplateDialogTitle" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::String title;
        bool flagWhileOpen = false;
        qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
        {
            auto* window = dynamic_cast<juce::DialogWindow*> (&modal);
            if (window == nullptr)
                return false;
            title = modal.getName();
            // The flag is read while the dialog is still open; after the command returns it must
            // be cleared again.
            flagWhileOpen = ui::ModalDialogState::getInstance()->isModalDialogOpen();
            // OK closes either dialog so that invoke can return.
            if (auto* import = contentOf<TuningImportComponent> (modal))
                import->getOkButton().triggerClick();
            else if (auto* choice = contentOf<TuningTemplateComponent> (modal))
                choice->getOkButton().triggerClick();
            return true;
        });
        EXPECT_TRUE (invoke (c.command));
        EXPECT_TRUE (driver.stepDone());
        EXPECT_FALSE (driver.guardFired());
        EXPECT_EQ (title, text (c.titleKey));
        EXPECT_TRUE (flagWhileOpen);
        EXPECT_FALSE (ui::ModalDialogState::getInstance()->isModalDialogOpen());
    }
}

// The views hear of a change when a command may have changed the model, also when Open was
// cancelled; the save commands and a cancelled import change nothing and say nothing.
TEST_F (FileCommandsTest, WhichCommandsTellTheViews)
{
    struct Counter : data::DataChangeObserver
    {
        // Counts every change notification the broadcaster sends while the counter is registered.
        void dataChanged() override { ++calls; }
        int calls = 0;
    };

    library().getProgram (2).setProgramName ("Two");
    selectPrograms ({ 2 });
    // Slot 1 is an octave, so Save Tuning writes octave.pvlnqztuno, which the check at 1129
    // expects.
    currentTuningSlot = 1;

    struct Case { const char* what; int command; std::optional<juce::File> chosen; int expectedCalls; };
    const Case cases[] = {
        { "open, chooser cancelled",         fileOpen,           std::nullopt,               1 },
        { "load program, chooser cancelled", fileLoadProgram,    std::nullopt,               1 },
        { "save program",                    fileSaveProgram,    tmp / "two",                0 },
        { "save tuning",                     fileSaveTuning,     tmp / "octave",             0 },
        { "import user unit, cancelled",     fileImportUserUnit, std::nullopt,               0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Pumping before the counter is registered uses up notifications left from earlier cases,
        // so they are not counted against this command.
        pump();
        Counter counter;
        // The registration removes the counter when the loop iteration ends, before the counter is
        // destroyed.
        ScopedListenerRegistration<data::DataChangeBroadcaster, data::DataChangeObserver> registration (
            *data::DataChangeBroadcaster::getInstance(), counter);

        if (c.chosen.has_value())
            chooser.answer (*c.chosen);
        else
            chooser.cancel();
        EXPECT_EQ (invokeAnswering (c.command).shown, 0);
        // A second pump lets any notification the command posted arrive before the count is
        // checked.
        pump();
        EXPECT_EQ (counter.calls, c.expectedCalls);
    }

    EXPECT_TRUE ((tmp / "two.pvlnqzprog").existsAsFile());
    EXPECT_TRUE ((tmp / "octave.pvlnqztuno").existsAsFile());
}
