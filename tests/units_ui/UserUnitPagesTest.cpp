// The four user-unit pages as the main window builds them: what their lists show, what a
// selection publishes, what moves, copies and dropped packages do to the model.

#include "support/Snapshot.h"
#include "support/UserUnitPageFixture.h"
#include "ui/ModalLoopDriver.h"

#include "base/CQRVResource.h"
#include "base/PreferenceKeys.h"
#include "base/PreferencesDataChangeBroadcaster.h"
#include "data/tuning/TuningGlobals.h"
#include "units_ui/UserListDragItem.h"
#include "ui/ModalDialogState.h"
#include "ui/widgets/DragDescription.h"
#include "ui/widgets/DragTypeNames.h"
#include "ui/widgets/ProgramListDragItem.h"

using namespace unitpage;

namespace
{
// Environment and link are declared before the pages, so they are built first and destroyed last;
// the link records each unit load with its file name, row and module.
class UserUnitPages : public ::testing::Test
{
protected:
    // Every delay slot holds a unit named after its slot ("D0" .. "D7"); slot 6 is one the
    // instrument reported at its slot 2.
    void fillDelaySlots()
    {
        auto& slots = userData().userDelFXData;
        for (int i = 0; i < 8; ++i)
            slots[(size_t) i] = loadedUnit<x40893_data::UserDelFXData> (UserUnitModuleDelFX, ("D" + juce::String (i)).toRawUTF8());
        // Slot 6 is overwritten after the loop, keeping the name D6, so names still read D0 to D7
        // while slot 6 differs in state and instrument slot.
        slots[6] = reportedUnit<x40893_data::UserDelFXData> (UserUnitModuleDelFX, "D6", 2);
    }

    std::vector<juce::String> delayNames()
    {
        std::vector<juce::String> names;
        for (int i = 0; i < 8; ++i)
            names.push_back (userData().userDelFXData[(size_t) i].header.getName());
        return names;
    }

    PageEnvironment environment;
    RecordingLink link;
    Page<UserOscPaneComponent> osc;
    Page<UserModFXPaneComponent> modFX;
    Page<UserDelFXPaneComponent> delay;
    Page<UserRevFXPaneComponent> reverb;
};
} // namespace

TEST_F (UserUnitPages, EachPageListsTheSlotsOfItsKind)
{
    struct Case { UserUnitPaneBase& pane; const char* listName; int rows, module; };
    // Each case names a pane, its list name, its row count and its module number; the same module
    // numbers come back in the loads recorded by file drops.
    const Case cases[] = {
        { osc.pane,    "User Osc. List",  16, 4 },
        { modFX.pane,  "User ModFX List", 16, 1 },
        { delay.pane,  "User DelFX List", 8,  2 },
        { reverb.pane, "User RevFX List", 8,  3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.listName);
        auto& table = c.pane.getList().getTable();
        EXPECT_EQ (c.pane.getList().getName(), c.listName);
        EXPECT_EQ (c.pane.getModule(), c.module);
        // The list fills its pane, so pane and list coordinates agree apart from the table's own
        // offset.
        EXPECT_EQ (c.pane.getList().getBounds(), c.pane.getLocalBounds());
        EXPECT_EQ (table.getNumRows(), c.rows);
        EXPECT_EQ (table.getRowHeight(), 25);
        EXPECT_EQ (table.getHeaderHeight(), 28);
        EXPECT_EQ (table.getName(), "userList");
        // All four lists share one drag type name, so the type alone does not tell their rows
        // apart; the refusal test below relies on this.
        EXPECT_EQ (c.pane.getList().dragTypeName, ui::dragTypeNames::userList);

        auto& header = table.getHeader();
        ASSERT_EQ (header.getNumColumns (true), 4);
        // Column 1 has no title; its cells show the slot number counted from 1.
        EXPECT_EQ (header.getColumnName (1), "");
        EXPECT_EQ (header.getColumnName (2), "Name");
        EXPECT_EQ (header.getColumnName (3), "Version");
        EXPECT_EQ (header.getColumnName (4), "API");
        EXPECT_EQ (header.getColumnWidth (2), 180);
        // Each list starts with row 0 selected.
        EXPECT_EQ (c.pane.getList().getSelectedRowList(), std::vector<int> { 0 });
    }
}

TEST_F (UserUnitPages, CellsShowTheUnitsNameVersionAndApiVersion)
{
    using View = x40893_ui::UserUnitListView;

    // Builds a loaded oscillator unit with the given packed version and API version.
    auto withVersions = [] (juce::uint32 version, juce::uint32 api)
    {
        auto slot = loadedUnit<x40893_data::UserOscData> (UserUnitModuleOsc, "Wavetable A13");
        slot.header.setVersion (version);
        slot.header.setApiVersion (api);
        return slot;
    };

    auto reportedWithoutHeader = reportedUnit<x40893_data::UserOscData> (UserUnitModuleOsc, "X", 4);
    // A reported unit whose header is cleared, for the row with empty name and versions.
    reportedWithoutHeader.header.clear();

    struct Case { const char* what; x40893_data::UserOscData slot; int row; std::vector<juce::String> texts; };
    // Column 1 is row + 1. Versions read major.minor-patch with the minor part in two digits;
    // parts above 99 are shown as 99, so (120, 2, 5) reads "99.02-5" and (2, 100, 127) reads
    // "2.99-99". An empty slot shows "---", a cleared header shows empty text.
    const Case cases[] = {
        { "empty slot", {}, 0, names ({ "1", "---", "---", "---" }) },
        { "loaded unit", withVersions (packUnitVersion (1, 2, 3), packUnitVersion (1, 0, 0)), 6,
          names ({ "7", "Wavetable A13", "1.02-3", "1.00-0" }) },
        { "reported unit", reportedUnit<x40893_data::UserOscData> (UserUnitModuleOsc, "Saw", 4), 15,
          names ({ "16", "Saw", "1.02-3", "1.00-0" }) },
        { "parts above 99", withVersions (packUnitVersion (120, 2, 5), packUnitVersion (2, 100, 127)), 2,
          names ({ "3", "Wavetable A13", "99.02-5", "2.99-99" }) },
        { "a unit without a header", reportedWithoutHeader, 3, names ({ "4", "", "", "" }) },
    };

    for (const auto& c : cases)
    {
        std::vector<juce::String> texts;
        for (int column = 1; column <= 4; ++column)
            texts.push_back (View::getCellText (c.slot, c.row, column));
        EXPECT_EQ (texts, c.texts) << c.what;
    }
}

TEST_F (UserUnitPages, ClickedRowsArePublishedAscendingForTheEditCommands)
{
    modFX.click (5);
    // Rows clicked 5 then 2 are published ascending as {2, 5}.
    modFX.click (2, juce::ModifierKeys::commandModifier);
    EXPECT_EQ (ui::SelectedUserModFXStatus::getInstance()->getSelectedSlots(), (std::vector<int> { 2, 5 }));

    reverb.click (1);
    // Shift-click extends the selection from row 1 to row 4, so the status holds the whole range 1
    // to 4.
    reverb.click (4, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (ui::SelectedUserRevFXStatus::getInstance()->getSelectedSlots(), (std::vector<int> { 1, 2, 3, 4 }));

    // Each list publishes into its own status only.
    EXPECT_EQ (ui::SelectedUserModFXStatus::getInstance()->getSelectedSlots(), (std::vector<int> { 2, 5 }));
    // The untouched oscillator list still publishes its initial row 0.
    EXPECT_EQ (ui::SelectedUserOscStatus::getInstance()->getSelectedSlots(), std::vector<int> { 0 });
}

TEST_F (UserUnitPages, AMoveIsOneUndoStepThatUndoRestores)
{
    fillDelaySlots();
    const auto before = userData().userDelFXData;

    // Rows 1 and 6 dragged onto the boundary above row 4.
    delay.click (1);
    delay.click (6, juce::ModifierKeys::commandModifier);
    // overRow (4) is the upper half of row 4, boundary 4. Rows 0, 2 and 3 are undragged and before
    // the boundary and come first, then the dragged D1 and D6, then D4, D5 and D7; the selection
    // follows the moved rows to 3 and 4.
    delay.drop (delay.selectionDrag (delay.overRow (4)));

    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("DragInsert"));
    EXPECT_EQ (delayNames(), names ({ "D0", "D2", "D3", "D1", "D6", "D4", "D5", "D7" }));
    EXPECT_EQ (delay.selectedRows(), (std::vector<int> { 3, 4 }));
    EXPECT_EQ (ui::SelectedUserDelFXStatus::getInstance()->getSelectedSlots(), (std::vector<int> { 3, 4 }));

    // A unit travels whole: the one the instrument reported still names its instrument slot.
    EXPECT_EQ (userData().userDelFXData[4].state, UserUnitSlotState::OnDevice);
    EXPECT_EQ (userData().userDelFXData[4].slotIndex, 2);
    EXPECT_TRUE (userData().userDelFXData[3] == before[1]);

    // One undo restores all slots and leaves nothing else to undo.
    ASSERT_TRUE (undoManager().undo());
    settle();
    EXPECT_TRUE (userData().userDelFXData == before);
    EXPECT_FALSE (undoManager().canUndo());
}

TEST_F (UserUnitPages, MovingTheFirstOscillatorBehindTheLastShiftsEverySlot)
{
    auto& slots = userData().userOscData;
    for (int i = 0; i < 16; ++i)
        slots[(size_t) i] = loadedUnit<x40893_data::UserOscData> (UserUnitModuleOsc, ("O" + juce::String (i)).toRawUTF8());
    const auto before = slots;

    osc.click (0);
    // overRow (15, true) is the lower half of the last row, boundary 16. Moving row 0 there shifts
    // every slot up by one: slot i holds the old slot i + 1, and slot 15 the old slot 0, hence the
    // modulo 16 below.
    osc.drop (osc.selectionDrag (osc.overRow (15, true)));

    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("DragInsert"));
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE (slots[(size_t) i] == before[(size_t) ((i + 1) % 16)]) << "slot " << i;
    EXPECT_EQ (osc.selectedRows(), std::vector<int> { 15 });

    ASSERT_TRUE (undoManager().undo());
    EXPECT_TRUE (slots == before);
}

TEST_F (UserUnitPages, AMoveThatKeepsTheOrderOrMovesOnlyEmptySlotsRecordsNothing)
{
    fillDelaySlots();

    delay.click (3);
    // Row 3 dropped on its own upper boundary 3 and then on boundary 4 just below it: both leave
    // the order as it was.
    delay.drop (delay.selectionDrag (delay.overRow (3)));
    delay.drop (delay.selectionDrag (delay.overRow (3, true)));

    // The oscillator slots are all empty: moving one changes no slot.
    osc.click (2);
    // Every oscillator slot is empty, so the reordered slots equal the old ones and no step is
    // recorded.
    osc.drop (osc.selectionDrag (osc.overRow (9)));

    EXPECT_FALSE (undoManager().canUndo());
    EXPECT_EQ (delayNames(), names ({ "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7" }));
}

TEST_F (UserUnitPages, AltAtTheDropCopiesFromTheSlotsAsTheyWere)
{
    fillDelaySlots();
    const auto before = userData().userDelFXData;

    // Slots 3 and 4 onto slot 4: slot 5 gets the old slot 4, not the copy of slot 3.
    delay.click (3);
    // Shift-click gives rows 3 and 4; alt is held only around the drop, so only the drop sees it.
    delay.click (4, juce::ModifierKeys::shiftModifier);
    {
        ScopedModifierKeys alt (juce::ModifierKeys::altModifier);
        delay.drop (delay.selectionDrag (delay.overRow (4)));
    }

    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("DragCopy"));
    // The copy reads the slots as they were: slot 4 gets the old D3 and slot 5 the old D4, not the
    // fresh copy of D3; slot 6 keeps D6 and the selection moves to the targets 4 and 5.
    EXPECT_EQ (delayNames(), names ({ "D0", "D1", "D2", "D3", "D3", "D4", "D6", "D7" }));
    EXPECT_EQ (delay.selectedRows(), (std::vector<int> { 4, 5 }));

    // Copies are new units: they claim no instrument slot and are written as new ones.
    EXPECT_EQ (userData().userDelFXData[5].state, UserUnitSlotState::Loaded);
    EXPECT_EQ (userData().userDelFXData[5].slotIndex, -1);
    // The copy of slot 4 is Loaded with no instrument slot (-1) and carries slot 4's record
    // unchanged.
    EXPECT_EQ (userData().userDelFXData[5].record, before[4].record);

    ASSERT_TRUE (undoManager().undo());
    EXPECT_TRUE (userData().userDelFXData == before);
}

// A unit the instrument reported is known by its header only; nothing can place it on the
// instrument a second time. A copy that carries one copies nothing, leaves the selection where
// it was and says why once the drop has ended; one row of the drop being such a unit is enough.
TEST_F (UserUnitPages, ACopyOfAUnitKnownOnlyByItsHeaderIsRefusedWithItsReason)
{
    // Loads the error title, the OK button and the refusal message so each dialog text can be
    // compared.
    Singleton<CQRVResource>::getInstance()->loadTableFromText (
        "<Strings><CommonErrorDialogTitle Text=\"Error\"/><CommonOK Text=\"OK\"/>"
        "<UserListCopyRefusedOnDeviceUnit Text=\"A received unit cannot be copied.\"/></Strings>");
    fillDelaySlots();
    const auto before = userData().userDelFXData;

    struct Case { const char* what; std::vector<int> selected; int dropRow; };
    // Both selections include slot 6, the reported unit; the second mixes it with the loaded slot
    // 5.
    const Case cases[] = {
        { "the reported unit alone", { 6 }, 2 },
        { "a loaded and a reported unit onto the last row", { 5, 6 }, 7 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A click on the first row then a shift-click on the last builds the selection; for {5, 6}
        // that range is exactly the two rows.
        delay.click (c.selected.front());
        if (c.selected.size() > 1)
            delay.click (c.selected.back(), juce::ModifierKeys::shiftModifier);
        ASSERT_EQ (delay.selectedRows(), c.selected);

        juce::String title, message;
        // The driver acknowledges the dialog shown under this id and records its title and
        // message.
        qztest::ModalLoopDriver driver (acknowledgeMessage (title, message, "user-unit-copy-refused"));
        {
            ScopedModifierKeys alt (juce::ModifierKeys::altModifier);
            delay.drop (delay.selectionDrag (delay.overRow (c.dropRow)));
        }
        EXPECT_TRUE (message.isEmpty()) << "the message waits until the drop has ended";
        // The message is shown only once pending messages run after the drop, so they are flushed
        // before waiting for the driver.
        ASSERT_TRUE (qztest::flushMessages());
        ASSERT_TRUE (qztest::pumpUntil ([&] { return driver.stepDone(); }));
        EXPECT_FALSE (driver.guardFired());

        EXPECT_EQ (title, "Error");
        EXPECT_EQ (message, "A received unit cannot be copied.");
        EXPECT_FALSE (undoManager().canUndo());
        EXPECT_TRUE (userData().userDelFXData == before);
        // The selection and its published status stay on the rows that were selected, and no
        // dialog is left open.
        EXPECT_EQ (delay.selectedRows(), c.selected);
        EXPECT_EQ (ui::SelectedUserDelFXStatus::getInstance()->getSelectedSlots(), c.selected);
        EXPECT_FALSE (ui::ModalDialogState::getInstance()->isModalDialogOpen());
    }
}

TEST_F (UserUnitPages, RowsOfAnotherListOrOfTheProgramListAreRefused)
{
    // Loads oscillator slot 0 and reverb slots 0 to 3, so there is something to drag and something
    // a wrong drop could change.
    userData().userOscData[0] = loadedUnit<x40893_data::UserOscData> (UserUnitModuleOsc, "Saw");
    for (int i = 0; i < 4; ++i)
        userData().userRevFXData[(size_t) i] = loadedUnit<x40893_data::UserRevFXData> (UserUnitModuleRevFX, ("R" + juce::String (i)).toRawUTF8());
    const auto reverbBefore = userData().userRevFXData;

    // The oscillator list's drag, dropped on the reverb list: same type name, other kind of unit.
    auto fromOsc = osc.selectionDrag (reverb.overRow (3));
    ASSERT_TRUE (ui::isDragDescriptionOfType (ui::dragTypeNames::userList, fromOsc.description));
    // The oscillator list's drag has the shared type name, yet the reverb table refuses it, so
    // acceptance depends on more than the name.
    EXPECT_FALSE (reverb.table().isInterestedInDragSource (fromOsc));
    // Dropping it anyway, plainly and with alt, must move or copy nothing.
    reverb.drop (fromOsc);
    {
        ScopedModifierKeys alt (juce::ModifierKeys::altModifier);
        reverb.drop (fromOsc);
    }

    // A program list description is refused even with the reverb table itself as its source.
    const juce::DragAndDropTarget::SourceDetails fromPrograms (ui::ProgramListDragItem ("ProgramListDragItem", { 0 }).toVar(),
                                                               &reverb.table(), reverb.overRow (3));
    EXPECT_FALSE (reverb.table().isInterestedInDragSource (fromPrograms));

    // A description without its source table is no row of this list either.
    const juce::DragAndDropTarget::SourceDetails noSource (reverb.selectionDrag ({}).description, nullptr, reverb.overRow (3));
    EXPECT_FALSE (reverb.table().isInterestedInDragSource (noSource));

    EXPECT_TRUE (userData().userRevFXData == reverbBefore);
    EXPECT_FALSE (undoManager().canUndo());

    // The reverb list's own rows are welcome.
    EXPECT_TRUE (reverb.table().isInterestedInDragSource (reverb.selectionDrag (reverb.overRow (3))));
}

TEST_F (UserUnitPages, ADroppedPackageGoesToTheSlotUnderThePointer)
{
    auto& pane = delay.pane;
    // The list fills the pane and its header is 28 pixels high, so y = 10 lies on the header,
    // while 5 pixels above the pane's bottom lies below the eight rows.
    const auto below = juce::Point<int> (100, pane.getHeight() - 5);
    const auto header = juce::Point<int> (100, 10);

    struct Case { const char* what; juce::StringArray files; juce::Point<int> at; bool interested; std::vector<RecordingLink::UnitLoad> loads; };
    // Each expected load is the file name, the row and the delay module 2. Only the first package
    // in a drop is loaded and a file before it is skipped; other unit extensions count too and
    // case does not matter. A drop below the rows or on the header is accepted as a drag but loads
    // nothing.
    const Case cases[] = {
        { "one package on row 5", { "/tmp/echo.pvlnqzunit" }, delay.paneOverRow (5), true, { { "echo.pvlnqzunit", 5, 2 } } },
        { "on the last row", { "/tmp/echo.pvlnqzunit" }, delay.paneOverRow (7), true, { { "echo.pvlnqzunit", 7, 2 } } },
        { "below the last row", { "/tmp/echo.pvlnqzunit" }, below, true, {} },
        { "on the header", { "/tmp/echo.pvlnqzunit" }, header, true, {} },
        { "two packages load the first", { "/tmp/a.pvlnqzunit", "/tmp/b.pvlnqzunit" }, delay.paneOverRow (2), true, { { "a.pvlnqzunit", 2, 2 } } },
        { "a package behind another file", { "/tmp/notes.txt", "/tmp/b.kvzdigunit" }, delay.paneOverRow (3), true, { { "b.kvzdigunit", 3, 2 } } },
        { "behind another file below the rows", { "/tmp/notes.txt", "/tmp/b.ostvunit" }, below, true, {} },
        { "capital letters", { "/tmp/LOUD.PVLNQZUNIT" }, delay.paneOverRow (0), true, { { "LOUD.PVLNQZUNIT", 0, 2 } } },
        { "no package", { "/tmp/lib.pvlnqzlib" }, delay.paneOverRow (1), false, {} },
    };

    for (const auto& c : cases)
    {
        // Loads are cleared for each case, so each compares only its own drop.
        link.loads.clear();
        EXPECT_EQ (pane.isInterestedInFileDrag (c.files), c.interested) << c.what;
        pane.filesDropped (c.files, c.at.x, c.at.y);
        EXPECT_EQ (link.loads, c.loads) << c.what;
    }

    // Each page hands its own module on.
    link.loads.clear();
    const juce::StringArray file { "/tmp/u.pvlnqzunit" };
    for (UserUnitPaneBase* page : { (UserUnitPaneBase*) &osc.pane, (UserUnitPaneBase*) &modFX.pane, (UserUnitPaneBase*) &reverb.pane })
        page->filesDropped (file, 100, page->getLocalPoint (&page->getList().getTable(), juce::Point<int> (100, 28 + 25 + 3)).y);
    EXPECT_EQ (link.loads, (std::vector<RecordingLink::UnitLoad> { { "u.pvlnqzunit", 1, 4 }, { "u.pvlnqzunit", 1, 1 }, { "u.pvlnqzunit", 1, 3 } }));
}

TEST_F (UserUnitPages, WhileADialogIsOpenDroppedFilesAreRefused)
{
    bool wasOpen = false;
    // enterModal marks a dialog as open; wasOpen keeps the earlier state for leaveModal.
    ui::ModalDialogState::getInstance()->enterModal (wasOpen);

    const juce::StringArray file { "/tmp/echo.pvlnqzunit" };
    // While the dialog is open, the page refuses the file both as a drag and as a drop.
    EXPECT_FALSE (delay.pane.isInterestedInFileDrag (file));
    const auto at = delay.paneOverRow (5);
    delay.pane.filesDropped (file, at.x, at.y);
    EXPECT_TRUE (link.loads.empty());

    ui::ModalDialogState::getInstance()->leaveModal (wasOpen);
    EXPECT_TRUE (delay.pane.isInterestedInFileDrag (file));
}

TEST_F (UserUnitPages, TheRowHeightFollowsThePreferences)
{
    x40893_preferences::PreferencesData::getInstance()->setInt (x40893_preferences::keys::programListHeight, 34);
    application::PreferencesDataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    // handleUpdateNowIfNeeded delivers the broadcast at once, so the tables have the new height
    // before they are checked.
    application::PreferencesDataChangeBroadcaster::getInstance()->handleUpdateNowIfNeeded();

    for (auto* table : { &osc.table(), &modFX.table(), &delay.table(), &reverb.table() })
        EXPECT_EQ (table->getRowHeight(), 34);

    // Dropped files still find the row under the pointer at the new height.
    const auto at = delay.paneOverRow (6);
    delay.pane.filesDropped ({ "/tmp/echo.pvlnqzunit" }, at.x, at.y);
    EXPECT_EQ (link.loads, (std::vector<RecordingLink::UnitLoad> { { "echo.pvlnqzunit", 6, 2 } }));
}

TEST_F (UserUnitPages, AnyPageButTheTuningPageEndsLiveTuningSending)
{
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    for (const char* name : { "PROGRAM", "USER OSCILLATORS", "USER MODULATION FX", "USER DELAY FX", "USER REVERB FX", "MICROTUNING" })
        bar.addTab (name, juce::Colours::grey, -1);
    // A standalone tab bar with the six page names; only the oscillator pane's listener is
    // attached, and it acts on the global tuningPageActive.
    bar.addChangeListener (osc.pane.getTabBarListener());

    struct Step { int page; std::uint8_t activeBefore, activeAfter; };
    // Index 5 is the tuning page and leaves the flag as it was; any other index clears it. The
    // step from 0 to the tuning page shows the listener never sets the flag.
    for (const auto& step : { Step { 5, 1, 1 }, Step { 1, 1, 0 }, Step { 5, 0, 0 }, Step { 0, 1, 0 }, Step { 4, 1, 0 } })
    {
        tuningPageActive = step.activeBefore;
        bar.setCurrentTabIndex (step.page, true);
        // Change notifications are asynchronous; dispatchPendingMessages delivers them before the
        // flag is read.
        bar.dispatchPendingMessages();
        EXPECT_EQ (tuningPageActive, step.activeAfter) << "page " << step.page;
    }

    bar.removeChangeListener (osc.pane.getTabBarListener());
    // The flag is reset so later tests start with it clear.
    tuningPageActive = 0;
}

TEST_F (UserUnitPages, SnapshotsOfTheFourPages)
{
    // Seeds varied slots: loaded, reported, reported with a cleared header and a set version; the
    // broadcast and settle let the pages show them before the snapshots.
    auto& user = userData();
    user.userOscData[0] = loadedUnit<x40893_data::UserOscData> (UserUnitModuleOsc, "Wavetable A13");
    user.userOscData[1] = reportedUnit<x40893_data::UserOscData> (UserUnitModuleOsc, "Supersaw", 1);
    user.userOscData[4] = reportedUnit<x40893_data::UserOscData> (UserUnitModuleOsc, "", 4);
    user.userOscData[4].header.clear();
    user.userModFXData[2] = loadedUnit<x40893_data::UserModFXData> (UserUnitModuleModFX, "Chorus");
    user.userModFXData[2].header.setVersion (packUnitVersion (2, 5, 0));
    user.userRevFXData[7] = reportedUnit<x40893_data::UserRevFXData> (UserUnitModuleRevFX, "Hall", 7);
    fillDelaySlots();
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    settle();

    osc.click (1);
    modFX.click (2);
    modFX.click (3, juce::ModifierKeys::shiftModifier);

    EXPECT_TRUE (qztest::writeSnapshot (osc.pane, "user-oscillators-page"));
    EXPECT_TRUE (qztest::writeSnapshot (modFX.pane, "user-modulation-fx-page"));
    EXPECT_TRUE (qztest::writeSnapshot (delay.pane, "user-delay-fx-page"));
    EXPECT_TRUE (qztest::writeSnapshot (reverb.pane, "user-reverb-fx-page"));

    // The drop marks: the insertion bar of a move behind the last row, the filled target of a copy.
    delay.click (2);
    // overRow (7, true) is the lower half of the last row, so the boundary is 8, behind the last
    // row.
    const auto details = delay.selectionDrag (delay.overRow (7, true));
    // itemDragEnter without a drop keeps the insertion mark drawn for the snapshot.
    delay.table().itemDragEnter (details);
    EXPECT_EQ (delay.table().getInsertIndex(), 8);
    EXPECT_TRUE (qztest::writeSnapshot (delay.pane, "user-delay-fx-page-move-behind-last"));
    {
        ScopedModifierKeys alt (juce::ModifierKeys::altModifier);
        // With alt held the move shows the copy target, the hovered row 5, instead of a boundary.
        delay.table().itemDragMove (delay.selectionDrag (delay.overRow (5)));
        EXPECT_EQ (delay.table().getHoverRow(), 5);
        EXPECT_TRUE (qztest::writeSnapshot (delay.pane, "user-delay-fx-page-copy-target"));
    }
    // Leaving the drag ends it without a drop, so nothing is recorded.
    delay.table().itemDragExit (details);
    EXPECT_FALSE (undoManager().canUndo());
}

TEST_F (UserUnitPages, ASlotOutsideTheListIsReportedAndReadsAsTheSpare)
{
    fillDelaySlots();
    auto& slots = userData().userDelFXData;
    // Slot 8 lies past the eight listed rows and holds the spare.
    slots[8] = loadedUnit<x40893_data::UserDelFXData> (UserUnitModuleDelFX, "Spare");
    x40893_ui::UserDelFXListController controller (userData());

    testing::internal::CaptureStdout();
    // Pairs are target and source: source 11 is outside the list, is reported on standard output
    // and reads as the spare, so slot 2 gets "Spare"; target 9 is outside the list and is left
    // out.
    controller.copyRows ({ { 2, 11 }, { 9, 0 } }, 2);
    EXPECT_EQ (testing::internal::GetCapturedStdout(), "User delay fx slot index error: 11\n");

    // The spare's unit lands in slot 2; a target outside the list is left out.
    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("DragCopy"));
    EXPECT_EQ (delayNames(), names ({ "D0", "D1", "Spare", "D3", "D4", "D5", "D6", "D7" }));
    EXPECT_EQ (slots[8].header.getName(), "Spare");
}

TEST_F (UserUnitPages, CommandsPassOnToTheApplication)
{
    // A minimal application target that offers command 21 and records each command it performs.
    struct Application : juce::ApplicationCommandTarget
    {
        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>& ids) override { ids.add (21); }
        void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo& info) override { info.flags = 0; }
        bool perform (const InvocationInfo& info) override { performed.push_back (info.commandID); return true; }
        std::vector<int> performed;
    } application;

    // With the application as the command manager's first target, each page names it as its next
    // target.
    link.commandManager.setFirstCommandTarget (&application);

    for (UserUnitPaneBase* page : { (UserUnitPaneBase*) &osc.pane, (UserUnitPaneBase*) &modFX.pane,
                                    (UserUnitPaneBase*) &delay.pane, (UserUnitPaneBase*) &reverb.pane })
    {
        juce::Array<juce::CommandID> own;
        page->getAllCommands (own);
        // The pages offer no commands of their own.
        EXPECT_TRUE (own.isEmpty());
        EXPECT_EQ (page->getNextCommandTarget(), &application);
        // A command that reaches the page travels on to the application.
        EXPECT_TRUE (page->invoke (juce::ApplicationCommandTarget::InvocationInfo (21), false));
    }
    EXPECT_EQ (application.performed, (std::vector<int> { 21, 21, 21, 21 }));

    // The first target is cleared so the local application is not used after it goes out of scope.
    link.commandManager.setFirstCommandTarget (nullptr);
}
