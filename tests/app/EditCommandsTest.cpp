/*
 * Tests the Edit commands as the command manager runs them: copy, cut, paste and clear on
 * programs, clear on the four user-unit pages, the program tuning dialog, and behaviour without a
 * display. Each test picks a tab and a selection through the selection singletons, invokes a
 * command, then compares the library, the user data, the undo descriptions and the clipboard
 * bytes. The fixture points the clipboard at an X selection name unique to the process and the
 * fixture instance in SetUp, and restores the default in TearDown. Helpers build programs and unit
 * records whose content is fixed by a seed or an id, so results can be compared field by field.
 */
#include "app/commands/EditCommands.h"
#include "app/menu/ApplicationMenuManager.h"
#include "base/CQRVClipboard.h"
#include "base/DataEditStatus.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/DataCenter.h"
#include "data/SelectedProgramStatus.h"
#include "data/chunks/SerializedSectionDataWriter.h"
#include "files/userunits/UserUnitRecord.h"
#include "platform/desktop/X11PrivateClipboard.h"
#include "tuning_ui/ProgramTuningEditComponent.h"
#include "ui/CommandIds.h"
#include "ui/ModalDialogState.h"
#include "ui/SelectedTabStatus.h"
#include "ui/SelectedUserDelFXStatus.h"
#include "ui/SelectedUserModFXStatus.h"
#include "ui/SelectedUserOscStatus.h"
#include "ui/SelectedUserRevFXStatus.h"

#include "support/ApplicationShellFixture.h"
#include "support/ChildProcessLine.h"
#include "support/ScopedEnvironment.h"
#include "support/Snapshot.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <unistd.h>

using namespace ui::commands;
using x40893_menu::ApplicationMenuManager;

namespace
{
// Shortcuts into the shared singletons. Tests change this data in place, and the fixture is
// expected to reset it between tests.
x40893_data::LibraryData& library() { return x40893_data::DataCenter::getInstance()->library; }
x40893_data::UserData& userData()   { return x40893_data::DataCenter::getInstance()->userData; }
application::ApplicationUndoManager& undoManager() { return *application::ApplicationUndoManager::getInstance(); }

// Bytes from index 16 up are filled with values 0–127 from a Random with the given seed, so one
// seed always gives the same program. The name, the texts (one with a non-ASCII letter) and
// finally the hash are set, so the hash covers the edits.
x40893_data::ProgramData sampleProgram (const juce::String& name, int seed)
{
    x40893_data::ProgramData program;
    juce::Random random (seed);
    for (int i = 16; i < x40893_data::ProgramData::binarySize; ++i)
        program.binary[i] = (juce::uint8) random.nextInt (128);
    program.setProgramName (name);
    program.information.programmer = "Programmer " + juce::String (seed);
    program.information.comment = juce::String::fromUTF8 ("Comment \xc3\xa4 ") + juce::String (seed);
    program.updateHash();
    return program;
}

// Compares with operator== and additionally checks the two texts and the hash field by field.
bool sameProgram (const x40893_data::ProgramData& a, const x40893_data::ProgramData& b)
{
    return a == b && a.information.programmer == b.information.programmer
        && a.information.comment == b.information.comment && a.hash == b.hash;
}

// A unit record of the given module, told apart from others by its id.
juce::MemoryBlock unitRecord (int module, int id)
{
    // The target packs the module into the low byte and 2 into the high byte, so module m becomes
    // m + 512. The id goes into the version and the name so records of one module differ.
    UserUnitHeader header;
    header.setTarget ((juce::uint16) (module | (2 << 8)));
    header.setVersion (packUnitVersion (1, 2, id));
    const auto name = "Unit " + std::to_string (id);
    header.setName (name.c_str(), name.size());

    // The payload starts with the module's four-byte magic, followed by 300 copies of the first
    // byte of id's storage.
    juce::MemoryBlock payload (unitModuleMagic[(size_t) module], 4);
    for (int i = 0; i < 300; ++i)
        payload.append (&id, 1);
    return UserUnitRecord::assemble (header, payload);
}

bool sameUnits (const x40893_data::UserData& a, const x40893_data::UserData& b)
{
    return a.userOscData == b.userOscData && a.userModFXData == b.userModFXData
        && a.userDelFXData == b.userDelFXData && a.userRevFXData == b.userRevFXData;
}

// Only the raw program bytes, leaving out texts and hash, for checks where cut or clear resets the
// bytes but keeps the texts.
juce::MemoryBlock bytesOf (const x40893_data::ProgramData& p) { return { p.binary, sizeof (p.binary) }; }

// Hex without separators, to match what the platform probe prints and reads.
juce::String hexOf (const juce::MemoryBlock& block) { return juce::String::toHexString (block.getData(), (int) block.getSize(), 0); }

// One user-unit page as the tests see it.
struct UnitPage
{
    // The tab index used when selecting the page. numSlots is the page's slot count, select sets
    // that page's slot selection, and slot returns a live reference into the user data.
    int tab;
    int module;
    const char* kind;   // the middle of the undo step names: "UserOscData" and so on
    int numSlots;
    std::function<void (const std::vector<int>&)> select;
    std::function<x40893_data::UserUnitSlotData& (int)> slot;
};

// Oscillator and modulation pages have 16 slots each, and delay and reverb pages have 8 each.
const UnitPage unitPages[] = {
    { 1, UserUnitModuleOsc, "UserOscData", 16,
      [] (const std::vector<int>& s) { ui::SelectedUserOscStatus::getInstance()->setSelectedSlots (s); },
      [] (int i) -> x40893_data::UserUnitSlotData& { return userData().userOscData[(size_t) i]; } },
    { 2, UserUnitModuleModFX, "UserModFXData", 16,
      [] (const std::vector<int>& s) { ui::SelectedUserModFXStatus::getInstance()->setSelectedSlots (s); },
      [] (int i) -> x40893_data::UserUnitSlotData& { return userData().userModFXData[(size_t) i]; } },
    { 3, UserUnitModuleDelFX, "UserDelFXData", 8,
      [] (const std::vector<int>& s) { ui::SelectedUserDelFXStatus::getInstance()->setSelectedSlots (s); },
      [] (int i) -> x40893_data::UserUnitSlotData& { return userData().userDelFXData[(size_t) i]; } },
    { 4, UserUnitModuleRevFX, "UserRevFXData", 8,
      [] (const std::vector<int>& s) { ui::SelectedUserRevFXStatus::getInstance()->setSelectedSlots (s); },
      [] (int i) -> x40893_data::UserUnitSlotData& { return userData().userRevFXData[(size_t) i]; } },
};


// The Edit commands as the user reaches them: through the application's command manager, on a
// clipboard selection of the test's own (other test processes share the X server).
class EditCommands : public qztest::ApplicationShellFixture
{
protected:
    // Base setup runs first. The test is skipped without an X display. The private selection name
    // is set before the menu manager singleton is touched, so the commands are registered against
    // this test's clipboard.
    void SetUp() override
    {
        ApplicationShellFixture::SetUp();
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display (the suite runs under xvfb-run)";
        CQRVClipboard::setSelectionName (selection);
        ApplicationMenuManager::getInstance();
    }

    void TearDown() override
    {
        // Restores the default selection name, so later tests and other fixtures use the usual
        // clipboard.
        CQRVClipboard::setSelectionName (CQRVClipboard::defaultSelectionName);
        ApplicationShellFixture::TearDown();
    }

    static juce::ApplicationCommandManager& commands() { return ApplicationMenuManager::getInstance()->commandManager; }

    // What the framework reports: false when the command is disabled or its handler did nothing.
    static bool invoke (int id) { return commands().invokeDirectly (id, false); }

    // Same rule as the menu test: a claiming target and a clear isDisabled flag. There is no
    // expectation here, so an unclaimed id just reads as disabled.
    static bool isEnabled (int id)
    {
        juce::ApplicationCommandInfo info (id);
        return commands().getTargetForCommand (id, info) != nullptr
            && (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }

    // Sets the tab before the selection, so the selection is read against the program tab.
    static void onProgramTab (const std::vector<int>& programs)
    {
        ui::SelectedTabStatus::getInstance()->setSelectedTab (0, "PROGRAM");
        ui::SelectedProgramStatus::getInstance()->setSelectedPrograms (programs);
    }

    static void onUnitPage (const UnitPage& page, const std::vector<int>& slots)
    {
        ui::SelectedTabStatus::getInstance()->setSelectedTab (page.tab, page.kind);
        page.select (slots);
    }

    static juce::StringArray undoSteps() { return undoManager().getUndoDescriptions(); }

    // Reads the current owner's content through a fresh clipboard object on this test's selection
    // name.
    static juce::MemoryBlock clipboardContent()
    {
        juce::MemoryBlock block;
        CQRVClipboard().readFromPasteboard (block);
        return block;
    }

    // The process id keeps parallel processes apart, and the atomic counter keeps fixture
    // instances within one process apart.
    static std::string uniqueSelection()
    {
        static std::atomic<int> counter { 0 };
        return "QZ_TEST_EDIT_" + std::to_string (::getpid()) + "_" + std::to_string (counter++);
    }

    const juce::String selection { uniqueSelection() };
};
} // namespace

// Each of paste, cut and clear adds one undo step with its own name, while copy adds none. Undo
// and redo walk those steps back and forth.
TEST_F (EditCommands, CutCopyPasteAndClearOfProgramsAreOneNamedUndoStepEach)
{
    // A full copy of the library, kept to check that every program returns to its starting state
    // after all undos.
    const auto original = library();
    library().programs[5] = sampleProgram ("Copied Five", 5);
    const auto five = library().programs[5];

    // Copy puts the first selected program on the clipboard and is no edit.
    onProgramTab ({ 5 });
    ASSERT_TRUE (invoke (editCopy));
    // Copy puts the serialized program on the clipboard unchanged.
    EXPECT_EQ (clipboardContent(), five.serialize().getMemoryBlock());
    EXPECT_TRUE (undoSteps().isEmpty());

    // Pasting into a different program makes program 9 an exact copy, including texts and hash, in
    // one step.
    onProgramTab ({ 9 });
    ASSERT_TRUE (invoke (editPaste));
    EXPECT_TRUE (sameProgram (library().programs[9], five));
    EXPECT_EQ (undoSteps(), juce::StringArray ("PasteProgramData"));

    // Cut: the program's bytes become the initial program's, its texts stay.
    onProgramTab ({ 5 });
    ASSERT_TRUE (invoke (editCut));
    EXPECT_EQ (clipboardContent(), five.serialize().getMemoryBlock());
    const x40893_data::ProgramData init;
    EXPECT_EQ (bytesOf (library().programs[5]), bytesOf (init));
    EXPECT_EQ (library().programs[5].hash, init.hash);
    EXPECT_EQ (library().programs[5].information.programmer, five.information.programmer);
    EXPECT_EQ (library().programs[5].information.comment, five.information.comment);

    // Clear empties every selected program in one step.
    onProgramTab ({ 9, 2, 7 });
    // With three programs selected, copy and paste are disabled, but clear applies to all three as
    // one step.
    EXPECT_FALSE (isEnabled (editCopy));
    EXPECT_FALSE (isEnabled (editPaste));
    ASSERT_TRUE (invoke (editClear));
    for (const int p : { 9, 2, 7 })
        EXPECT_EQ (bytesOf (library().programs[(size_t) p]), bytesOf (init)) << p;
    // Undo descriptions are listed newest first.
    EXPECT_EQ (undoSteps(), juce::StringArray ({ "ClearProgramData", "CutProgramData", "PasteProgramData" }));

    // One Undo reverses the whole Clear; Redo does it again.
    ASSERT_TRUE (invoke (editUndo));
    EXPECT_TRUE (sameProgram (library().programs[9], five));
    EXPECT_TRUE (sameProgram (library().programs[2], original.programs[2]));
    ASSERT_TRUE (invoke (editRedo));
    EXPECT_EQ (bytesOf (library().programs[2]), bytesOf (init));
    // Redo fails once nothing is left to redo.
    EXPECT_FALSE (invoke (editRedo));

    // Three steps remain after the redo, so three undos succeed and a fourth fails, leaving
    // programs 5, 2, 7 and 9 as they were at the start.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (invoke (editUndo)) << i;
    EXPECT_FALSE (invoke (editUndo));
    EXPECT_TRUE (sameProgram (library().programs[5], five));
    for (const int p : { 2, 7, 9 })
        EXPECT_TRUE (sameProgram (library().programs[(size_t) p], original.programs[(size_t) p])) << p;
}

// Paste returns false and changes neither the program, the undo history nor the edited flag for
// anything that is not a complete program stream in the expected wrapping.
TEST_F (EditCommands, PasteRefusesWhatIsNotAProgramAndChangesNothing)
{
    const auto whole = sampleProgram ("Whole", 1).serialize().getMemoryBlock();

    // Builds a section stream whose sections are zero-filled blocks of the given sizes. The writer
    // lives in its own block, so it has finished before the data is read.
    auto stream = [] (const char* mainTag, std::vector<std::pair<const char*, size_t>> sections)
    {
        data::SerializedData out;
        {
            data::SerializedSectionDataWriter writer (out);
            for (const auto& [tag, size] : sections)
                writer.addSection (tag, juce::MemoryBlock (size, true));
            writer.finish (mainTag);
        }
        return out.getMemoryBlock();
    };
    juce::MemoryBlock otherTag (whole);
    otherTag[8] = 'X';   // inside the main tag
    // The same program with its last 40 bytes cut off.
    juce::MemoryBlock truncated (whole.getData(), whole.getSize() - 40);

    struct Case { const char* what; const char* type; juce::MemoryBlock bytes; bool wrap; };
    // Each case gets one thing wrong: the data type, the wrapping, the main tag, the length, a
    // missing or short byte section, or a text section that does not parse. wrap decides whether
    // the bytes first go through wrapContent.
    const Case cases[] = {
        { "text from a text editor", "UTF8_STRING", juce::MemoryBlock ("hello", 5), false },
        { "our type, not our container", CQRVClipboard::pasteboardType, juce::MemoryBlock ("pvqzProg", 8), false },
        { "text in our container", CQRVClipboard::pasteboardType, juce::MemoryBlock ("hello", 5), true },
        { "another chunk stream", CQRVClipboard::pasteboardType, otherTag, true },
        { "a cut-off program", CQRVClipboard::pasteboardType, truncated, true },
        { "a program without its bytes", CQRVClipboard::pasteboardType, stream ("pvqzProg", {}), true },
        { "a program with too few bytes", CQRVClipboard::pasteboardType, stream ("pvqzProg", { { "pvqzPrgD", 100 } }), true },
        { "a program whose texts do not parse", CQRVClipboard::pasteboardType,
          stream ("pvqzProg", { { "pvqzPrgD", 1024 }, { "pvqzPrgI", 20 } }), true },
    };

    library().programs[9] = sampleProgram ("Kept", 9);
    const auto kept = library().programs[9];
    onProgramTab ({ 9 });

    // Nothing has been published on this selection yet, so paste has nothing to take.
    EXPECT_FALSE (invoke (editPaste)) << "empty clipboard";

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Another program owns the clipboard for as long as the case runs.
        platform::X11PrivateClipboard other (selection.toStdString(), c.type);
        // Content is published by a separate clipboard owner, so the paste code reads it the same
        // way it would from another program.
        const auto content = c.wrap ? CQRVClipboard::wrapContent (c.bytes) : c.bytes;
        const auto* bytes = static_cast<const uint8_t*> (content.getData());
        ASSERT_TRUE (other.publish (std::vector<uint8_t> (bytes, bytes + content.getSize())));

        EXPECT_FALSE (invoke (editPaste));
        EXPECT_TRUE (sameProgram (library().programs[9], kept));
        EXPECT_TRUE (undoSteps().isEmpty());
        EXPECT_FALSE (application::DataEditStatus::getInstance()->isEdited());
    }

    // The whole program under the same wrapping does paste: the cases fail for their content.
    platform::X11PrivateClipboard other (selection.toStdString(), CQRVClipboard::pasteboardType);
    const auto content = CQRVClipboard::wrapContent (whole);
    const auto* bytes = static_cast<const uint8_t*> (content.getData());
    ASSERT_TRUE (other.publish (std::vector<uint8_t> (bytes, bytes + content.getSize())));
    EXPECT_TRUE (invoke (editPaste));
    EXPECT_TRUE (sameProgram (library().programs[9], sampleProgram ("Whole", 1)));
}

// A copy made here is read by the probe process, and a copy made by the probe is pasted here, both
// on this test's selection.
TEST_F (EditCommands, ProgramsCopiedHerePasteInAnotherProcessAndTheOtherWayRound)
{
    library().programs[3] = sampleProgram ("To Probe", 3);
    onProgramTab ({ 3 });
    ASSERT_TRUE (invoke (editCopy));

    juce::ChildProcess paster;
    ASSERT_TRUE (paster.start (juce::StringArray { QZ_PLATFORM_PROBE, "paste", selection }));
    // The probe prints what it read from the selection as hex, which must equal the serialized
    // program.
    EXPECT_EQ (paster.readAllProcessOutput().trim(), hexOf (library().programs[3].serialize().getMemoryBlock()));

    // The other process copies; the Paste command here takes it.
    const auto incoming = sampleProgram ("From Probe", 12);
    juce::ChildProcess copier;
    ASSERT_TRUE (copier.start (juce::StringArray { QZ_PLATFORM_PROBE, "copy", selection, hexOf (incoming.serialize().getMemoryBlock()) }));
    // The probe prints "ready" once it owns the selection. After this process copies again it
    // prints "taken" and exits.
    ASSERT_EQ (qztest::readLine (copier), "ready");
    onProgramTab ({ 8 });
    ASSERT_TRUE (invoke (editPaste));
    EXPECT_TRUE (sameProgram (library().programs[8], incoming));

    // Copying here again takes the clipboard back from it.
    onProgramTab ({ 3 });
    ASSERT_TRUE (invoke (editCopy));
    EXPECT_EQ (qztest::readLine (copier), "taken");
    EXPECT_TRUE (copier.waitForProcessToFinish (10000));
}

// On user-unit pages, cut, copy and paste stay disabled and have no effect, while clear empties
// the selected units in one undo step named after the page's data kind.
TEST_F (EditCommands, OnEachUnitPageClearEmptiesTheSelectedUnitsWhileTheClipboardCommandsDoNothing)
{
    // A program is on the clipboard and exactly one program is selected on the program page, so
    // a clipboard command that ignored the current tab would change the library or the clipboard.
    library().programs[0] = sampleProgram ("On Clipboard", 4);
    onProgramTab ({ 0 });
    ASSERT_TRUE (invoke (editCopy));
    const auto onClipboard = clipboardContent();
    // The selection moves to a different single program after copying, so a tab-blind paste would
    // overwrite program 6 and a tab-blind copy would replace the clipboard.
    ui::SelectedProgramStatus::getInstance()->setSelectedPrograms ({ 6 });
    const auto libraryBefore = library();

    for (const auto& page : unitPages)
    {
        SCOPED_TRACE (page.kind);
        const juce::String kind (page.kind);
        undoManager().clearUndoHistory();

        // Row 0 was reported by the instrument and is known only by its header; row 1 was loaded.
        auto& reported = page.slot (0);
        // The slot is reset completely, then given only the first 32 bytes of a record as its
        // header, no slot content beyond that, and the on-device state.
        reported = x40893_data::UserUnitSlotData();
        reported.header = UserUnitHeaderPrefix (unitRecord (page.module, 50).getData(), 32);
        reported.slotIndex = 0;
        reported.state = UserUnitSlotState::OnDevice;
        // Row 1 is loaded from a full record whose id differs on each page.
        page.slot (1) = x40893_data::UserUnitSlotData (unitRecord (page.module, 10 + page.tab));
        const auto before = userData();

        onUnitPage (page, { 1 });
        // Both the command manager and performEditCommand are checked, so the commands are refused
        // by the direct call too and not only by the enable flag.
        for (const int id : { editCut, editCopy, editPaste })
        {
            EXPECT_FALSE (isEnabled (id)) << id;
            EXPECT_FALSE (x40893_menu::performEditCommand (id)) << id;
        }
        EXPECT_TRUE (sameUnits (userData(), before));
        EXPECT_TRUE (undoSteps().isEmpty());
        EXPECT_EQ (clipboardContent(), onClipboard);

        // Clear of several rows, one of them outside the page's slots (dropped by the model):
        // one step. The reported unit leaves the instrument at the next write.
        onUnitPage (page, { 0, 1, page.numSlots });
        EXPECT_TRUE (isEnabled (editClear));
        ASSERT_TRUE (invoke (editClear));
        EXPECT_TRUE (page.slot (0).isEmpty());
        // A slot index of -1 after clear marks the reported unit as no longer placed on the
        // instrument.
        EXPECT_EQ (page.slot (0).slotIndex, -1);
        EXPECT_TRUE (page.slot (1).isEmpty());
        EXPECT_EQ (undoSteps(), juce::StringArray ("Clear" + kind));

        ASSERT_TRUE (invoke (editUndo));
        EXPECT_TRUE (sameUnits (userData(), before));
        ASSERT_TRUE (invoke (editRedo));
        EXPECT_TRUE (page.slot (1).isEmpty());
    }

    // Every one of the 500 programs and the clipboard are still as they were after the copy.
    for (int p = 0; p < 500; ++p)
        ASSERT_TRUE (sameProgram (library().programs[(size_t) p], libraryBefore.programs[(size_t) p])) << p;
    EXPECT_EQ (clipboardContent(), onClipboard);
}

// The tuning tab disables all four clipboard commands even with one program selected. On the
// program tab with nothing selected, performEditCommand also returns false for all of them and for
// program tuning.
TEST_F (EditCommands, ClearOnTheTuningPageAndClipboardCommandsWithoutASelectionDoNothing)
{
    const auto before = library();
    ui::SelectedTabStatus::getInstance()->setSelectedTab (5, "MICROTUNING");
    ui::SelectedProgramStatus::getInstance()->setSelectedPrograms ({ 1 });
    for (const int id : { editClear, editCut, editCopy, editPaste })
    {
        EXPECT_FALSE (isEnabled (id)) << id;
        EXPECT_FALSE (x40893_menu::performEditCommand (id)) << id;
    }

    onProgramTab ({});
    for (const int id : { editClear, editCut, editCopy, editPaste, editProgramTuning })
        EXPECT_FALSE (x40893_menu::performEditCommand (id)) << id;

    EXPECT_TRUE (undoSteps().isEmpty());
    for (int p = 0; p < 500; ++p)
        ASSERT_TRUE (sameProgram (library().programs[(size_t) p], before.programs[(size_t) p])) << p;
}

// Runs the tuning dialog twice from the same start: Cancel leaves the byte at 60 and adds no step,
// while OK sets it to 128 and adds one step named PasteProgramData.
TEST_F (EditCommands, ProgramTuningRunsAsAModalDialogAndIsOneUndoStep)
{
    library().programs[4].binary[122] = 60;   // no entry: shown as the first
    library().programs[4].updateHash();
    const auto before = library().programs[4];
    onProgramTab ({ 4 });

    struct Case { bool ok; int chooseId; int expectedByte; };
    for (const auto& c : { Case { false, 24, 60 }, Case { true, 24, 128 } })
    {
        SCOPED_TRACE (c.ok ? "OK" : "Cancel");
        juce::String shownAtOpen;
        bool modalWhileOpen = false, copyEnabledWhileOpen = true;
        int steps = 0;
        qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
        {
            auto* window = dynamic_cast<juce::DialogWindow*> (&modal);
            auto* dialog = window != nullptr ? dynamic_cast<ProgramTuningEditComponent*> (window->getContentComponent()) : nullptr;
            // The first entry is set with an asynchronous notification: look one step later.
            if (dialog == nullptr || ++steps < 2)
                return false;
            shownAtOpen = dialog->getComboBox().getText();
            modalWhileOpen = ui::ModalDialogState::getInstance()->isModalDialogOpen();
            copyEnabledWhileOpen = isEnabled (editCopy);
            dialog->getComboBox().setSelectedId (c.chooseId, juce::sendNotificationSync);   // "UserScale1"
            if (c.ok)
                EXPECT_TRUE (qztest::writeSnapshot (modal, "EditProgramTuningDialog"));
            (c.ok ? dialog->getOkButton() : dialog->getCancelButton()).triggerClick();
            return true;
        });

        // The invocation returns only after the modal dialog has closed, and it returns true only
        // when OK was clicked.
        EXPECT_EQ (invoke (editProgramTuning), c.ok);
        ASSERT_TRUE (driver.stepDone());
        EXPECT_EQ (shownAtOpen, "Equal Temp");
        EXPECT_TRUE (modalWhileOpen);
        EXPECT_FALSE (copyEnabledWhileOpen);
        EXPECT_FALSE (ui::ModalDialogState::getInstance()->isModalDialogOpen());
        EXPECT_EQ (library().programs[4].binary[122], c.expectedByte);
        EXPECT_EQ (undoSteps(), c.ok ? juce::StringArray ("PasteProgramData") : juce::StringArray());
    }

    // The expected program after OK differs from the start only in that byte and the recomputed
    // hash, and one undo restores the start exactly.
    auto expected = before;
    expected.binary[122] = 128;
    expected.updateHash();
    EXPECT_TRUE (sameProgram (library().programs[4], expected));
    ASSERT_TRUE (invoke (editUndo));
    EXPECT_TRUE (sameProgram (library().programs[4], before));
}

TEST_F (EditCommands, WithoutADisplayCopyDoesNothingAndCutKeepsWhatItCouldNotCopy)
{
    library().programs[2] = sampleProgram ("Stays", 2);
    const auto kept = library().programs[2];

    // DISPLAY stays unset for the rest of the test, so the new clipboard owners cannot reach an X
    // server.
    ScopedEnvironment noDisplay ("DISPLAY", nullptr);
    CQRVClipboard::setSelectionName (selection + "_none");   // the owners are made again, now without a display

    onProgramTab ({ 2 });
    EXPECT_FALSE (invoke (editCopy));
    // Cut fails as well, and the program keeps its bytes, so a cut whose copy fails does not clear
    // anything.
    EXPECT_FALSE (invoke (editCut));
    EXPECT_FALSE (invoke (editPaste));
    EXPECT_TRUE (sameProgram (library().programs[2], kept));
    EXPECT_TRUE (undoSteps().isEmpty());
}
