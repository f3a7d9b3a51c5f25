// The edited flag against the library file: a save marks the place in the undo history that the
// file holds, an undo or redo away from it marks the library edited and one back to it clears the
// mark. Each kind of edit is made as the program makes it (the Edit commands, or the actions and
// transactions that the favourites, the tuning page, the unit pages and the receives perform),
// and each library is saved by the real save.

#include "app/fileops/ApplicationFileOperations.h"
#include "app/menu/ApplicationMenuManager.h"
#include "base/CQRVClipboard.h"
#include "base/DataEditStatus.h"
#include "data/DataCenter.h"
#include "data/SelectedProgramStatus.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/actions/SetFavoriteParameterAction.h"
#include "data/actions/SetLibraryDataAction.h"
#include "data/actions/SetProgramDataAction.h"
#include "data/actions/SetProgramNameAction.h"
#include "data/actions/SetTuneOctDataAction.h"
#include "data/actions/SetTuneScaleEditAction.h"
#include "data/actions/SetUserDataAction.h"
#include "data/tuning/TuningGlobals.h"
#include "data/userunits/UserUnitData.h"
#include "files/LibraryFileReader.h"
#include "files/LibraryFileWriter.h"
#include "files/ReadErrorCode.h"
#include "files/WriteErrorCode.h"
#include "ui/CommandIds.h"
#include "ui/SelectedTabStatus.h"
#include "ui/SelectedUserDelFXStatus.h"

#include "files/ZipTestSupport.h"
#include "support/ApplicationShellFixture.h"
#include "support/FramedDisplay.h"
#include "support/ProgramOnDisplay.h"

#include <atomic>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <unistd.h>

using namespace ui::commands;

namespace
{
x40893_data::LibraryData& library()                  { return x40893_data::DataCenter::getInstance()->library; }
application::ApplicationUndoManager& undoManager()  { return *application::ApplicationUndoManager::getInstance(); }
bool isEdited()                                      { return application::DataEditStatus::getInstance()->isEdited(); }
juce::ApplicationCommandManager& commands()          { return x40893_menu::ApplicationMenuManager::getInstance()->commandManager; }
bool invoke (int command)                            { return commands().invokeDirectly (command, false); }

void onProgramTab (const std::vector<int>& programs)
{
    ui::SelectedTabStatus::getInstance()->setSelectedTab (0, "PROGRAM");
    ui::SelectedProgramStatus::getInstance()->setSelectedPrograms (programs);
}

// Performs the actions as one named undo step, as the program's callers do; true when all were kept.
bool performStep (const char* name, std::vector<juce::UndoableAction*> actions)
{
    undoManager().beginNewTransaction (name);
    bool all = true;
    for (auto* action : actions)
        all = undoManager().perform (action) && all;
    return all;
}

x40893_data::ProgramData namedProgram (const juce::String& name)
{
    x40893_data::ProgramData program;
    program.binary[40] = 7;
    program.setProgramName (name);
    return program;
}

// One kind of edit, made as the program makes it; each call is a new undo step.
struct EditKind
{
    const char* name;
    std::function<bool()> edit;
};

void PrintTo (const EditKind& kind, std::ostream* out) { *out << kind.name; }

const EditKind editKinds[] = {
    { "CutProgram", [] { onProgramTab ({ 5 }); return invoke (editCut); } },
    { "PasteProgram", []
      {
          onProgramTab ({ 3 });
          if (! invoke (editCopy))
              return false;
          onProgramTab ({ 9 });
          return invoke (editPaste);
      } },
    { "ClearThreePrograms", [] { onProgramTab ({ 9, 2, 7 }); return invoke (editClear); } },
    { "SwapFavorites", []
      {
          const auto& places = library().favorites.programNumbers;
          const int first = places[0][1], second = places[1][4];
          return performStep ("SwapFavoriteData", { new x40893_action::SetFavoriteParameterAction (0, 1, second),
                                                    new x40893_action::SetFavoriteParameterAction (1, 4, first + 1) });
      } },
    { "CommitUserScale", []
      {
          ++x40893_data::tuneScaleEditBuffer[60 * 3 + 1];
          return performStep ("PasteTuneScale", { new x40893_action::SetTuneScaleEditAction (2) });
      } },
    { "ClearUserUnit", []
      {
          ui::SelectedTabStatus::getInstance()->setSelectedTab (3, "USER DELAY FX");
          ui::SelectedUserDelFXStatus::getInstance()->setSelectedSlots ({ 1 });
          return invoke (editClear);
      } },
    { "LoadUserUnit", []
      {
          return x40893_application::loadUserUnitIntoSlot (UserUnitModuleOsc, juce::MemoryBlock ("unit record", 11), 4);
      } },
    { "ReceiveLibrary", []
      {
          x40893_data::LibraryData received;
          received.getProgram (11) = namedProgram ("Received");
          return performStep ("Receive Library", { new x40893_action::SetLibraryDataAction (received) });
      } },
    { "ReceiveSelectedPrograms", []
      {
          return performStep ("Receive Selected Programs", { new x40893_action::SetProgramDataAction (4, namedProgram ("Four")),
                                                             new x40893_action::SetProgramDataAction (6, namedProgram ("Six")) });
      } },
    { "ReceiveTuneOct", []
      {
          x40893_data::TuneOctData octave;
          octave.binary[4] = (juce::uint8) (library().getTuneOct (1).binary[4] + 1);
          octave.updateHash();
          return performStep ("Receive Tune Oct", { new x40893_action::SetTuneOctDataAction (1, octave) });
      } },
    { "ReceiveUserData", []
      {
          x40893_data::UserData received;
          received.userRevFXData[2] = x40893_data::UserRevFXData (juce::MemoryBlock ("received unit", 13));
          return performStep ("Receive UserData", { new x40893_action::SetUserDataAction (received) });
      } },
};

// A run of steps and the flag after each ('E' edited, 'c' clean). Steps: 'e' the kind's edit,
// 'o' another edit (a rename), 'f' an edit the model refuses, 's' a save, 'x' a save that fails, 'u' Undo, 'r' Redo, 'h' the
// undo history emptied (as writing the user units does).
struct Run
{
    const char* what;
    const char* steps;
    const char* flags;
};

const Run runs[] = {
    { "undone and redone across the save",             "esurusru", "EcEcEcEc" },
    { "two steps saved after both",                    "eesuurr",  "EEcEEEc" },
    { "saved between two steps",                       "eseuurr",  "EcEcEcE" },
    { "a new edit after undoing past the save",        "esuour",   "EcEEEE" },
    { "a failed save marks nothing",                   "exur",     "EEcE" },
    { "emptying the history keeps the flag",           "eshehs",   "EccEEc" },
    { "a refused edit moves nothing",                  "esfur",    "EccEc" },
    { "without a save undo gives the flag back",       "eeuurr",   "EEEcEE" },
};

// One test per kind of edit, so that ctest runs them side by side: each save writes a whole
// library, which the sanitizer builds make slow.
class EditedAcrossSave : public qztest::ApplicationShellFixture,
                         public ::testing::WithParamInterface<EditKind>
{
protected:
    void SetUp() override
    {
        ApplicationShellFixture::SetUp();
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display for the clipboard (the suite runs under xvfb-run)";
        // A clipboard selection of the test's own: other test processes share the X server.
        static std::atomic<int> counter { 0 };
        CQRVClipboard::setSelectionName ("QZ_TEST_SAVED_" + std::to_string (::getpid()) + "_" + std::to_string (counter++));
        x40893_menu::ApplicationMenuManager::getInstance();
        ASSERT_TRUE (blocker.replaceWithText ("a file where a folder should be"));
    }

    void TearDown() override
    {
        CQRVClipboard::setSelectionName (CQRVClipboard::defaultSelectionName);
        ApplicationShellFixture::TearDown();
    }

    // Back to a fresh library as a New leaves it.
    static void startAfresh()
    {
        x40893_application::replaceLibrary (x40893_data::LibraryData(), {});
        ASSERT_FALSE (isEdited());
    }

    void step (char what, const EditKind& kind, int& renames)
    {
        switch (what)
        {
            case 'e': ASSERT_TRUE (kind.edit()); break;
            case 'o': ASSERT_TRUE (performStep ("PasteProgramName", { new x40893_action::SetProgramNameAction (0, "Other " + juce::String (++renames)) })); break;
            case 'f': ASSERT_FALSE (performStep ("SetFavoriteData", { new x40893_action::SetFavoriteParameterAction (2, 0, 7) })); break;
            case 's': ASSERT_EQ (x40893_application::saveLibraryFile (saved), WriteErrorCode::NoError); break;
            case 'x': ASSERT_NE (x40893_application::saveLibraryFile (blocker.getChildFile ("lib.pvlnqzlib")), WriteErrorCode::NoError); break;
            case 'u': ASSERT_TRUE (invoke (editUndo)); break;
            case 'r': ASSERT_TRUE (invoke (editRedo)); break;
            case 'h': undoManager().clearUndoHistory(); break;
            default:  FAIL() << "no step '" << what << "'";
        }
    }

    ziptest::TempFolder tmp;
    const juce::File saved = tmp / "saved.pvlnqzlib";
    const juce::File blocker = tmp / "blocker";
};
} // namespace

TEST_P (EditedAcrossSave, UndoAndRedoAwayFromTheSavedPlaceMarkTheLibraryEditedAndBackClearIt)
{
    const auto& kind = GetParam();
    for (const auto& run : runs)
    {
        SCOPED_TRACE (std::string (kind.name) + ", " + run.what + " (" + run.steps + ")");
        ASSERT_NO_FATAL_FAILURE (startAfresh());
        ASSERT_EQ (std::strlen (run.steps), std::strlen (run.flags));

        int renames = 0;
        for (size_t i = 0; run.steps[i] != 0; ++i)
        {
            ASSERT_NO_FATAL_FAILURE (step (run.steps[i], kind, renames)) << "step " << i + 1;
            EXPECT_EQ (run.flags[i] == 'E', isEdited()) << "after step " << i + 1 << " '" << run.steps[i] << "'";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (EachKindOfEdit, EditedAcrossSave, ::testing::ValuesIn (editKinds),
                          [] (const auto& info) { return std::string (info.param.name); });

namespace
{
// The program itself on a display of its own, with a library file opened from its command line.
class EditedAcrossSaveOnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (display.getMissing().isNotEmpty())
            GTEST_SKIP() << display.getMissing().toStdString() << ": the program is not started on a display of its own";
        ASSERT_TRUE (display.getProblem().isEmpty()) << display.getProblem();
    }

    static juce::String text (const char* key) { return qztest::ProgramOnDisplay::text (key); }

    // The name of program 0 in the library file.
    juce::String firstNameInFile() const
    {
        x40893_data::LibraryData read;
        if (x40893_file::LibraryFileReader (&read).read (file) != ReadErrorCode::NoError)
            return "(unreadable)";
        return read.getProgram (0).getProgramName().trim();
    }

    qztest::FramedDisplay display { qztest::FramedDisplay::WindowManager::none };
    qztest::ProgramOnDisplay app { display };
    const juce::File file = display.getFolder().getChildFile ("kept.pvlnqzlib");
};
} // namespace

// Cut, Save, Undo: the library in memory is no longer what the file holds, so the title says so
// and Quit asks before the edit is lost.
TEST_F (EditedAcrossSaveOnDisplay, AnUndoAfterASaveMarksTheTitleEditedAndQuitAsks)
{
    x40893_data::LibraryData library;
    library.getProgram (0).setProgramName ("Kept");
    ASSERT_EQ (x40893_file::LibraryFileWriter (&library).write (file), WriteErrorCode::NoError);

    ASSERT_TRUE (app.start (qztest::ProgramOnDisplay::quietStart(), { file.getFullPathName() }));
    const auto main = app.waitForMainWindow();
    ASSERT_TRUE (main.has_value()) << app.describe();

    const auto title = [&] { return display.titleOf (main->id); };
    const auto showsEdited = [&] { return title().endsWith (text ("CommonWindowTitleModified")); };
    const auto ctrl = [&] (unsigned long key) { return display.typeKeys (main->id, { 0xffe3 /* Control_L */, key }); };

    ASSERT_TRUE (app.waitFor ([&] { return title().contains (file.getFileName()) && ! showsEdited(); }))
        << "the library was not opened: " << title() << "\n" << app.describe();

    // Cut empties the selected program 0; Save writes that to the file.
    ASSERT_TRUE (ctrl ('x'));
    ASSERT_TRUE (app.waitFor (showsEdited)) << "Cut marked nothing: " << title() << "\n" << app.describe();
    ASSERT_TRUE (ctrl ('s'));
    ASSERT_TRUE (app.waitFor ([&] { return ! showsEdited(); })) << "Save left the mark: " << title() << "\n" << app.describe();
    ASSERT_NE (firstNameInFile(), "Kept");

    ASSERT_TRUE (ctrl ('z'));
    EXPECT_TRUE (app.waitFor (showsEdited)) << "the undone cut is not marked: " << title() << "\n" << app.describe();

    // Quit asks; No ends the program and leaves the file as saved.
    ASSERT_TRUE (ctrl ('q'));
    const auto question = app.waitForWindowTitled (text ("FileDiscardCheckTitle"));
    ASSERT_TRUE (question.has_value()) << "Quit asked nothing: " << app.describe();
    ASSERT_TRUE (display.typeKeys (question->id, { 0xff09 /* Tab */ }));
    ASSERT_TRUE (display.typeKeys (question->id, { ' ' }));
    ASSERT_EQ (app.waitForExit(), std::optional<int> (0)) << app.describe();
    EXPECT_NE (firstNameInFile(), "Kept");
}
