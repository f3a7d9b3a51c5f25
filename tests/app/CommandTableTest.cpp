/*
 * Tests the menu command table through the application's shared command manager: which commands
 * are registered, with what names, categories and shortcuts, when each is enabled, how an open
 * modal dialog suspends them, and how the four menus are laid out. The fixture reads enablement
 * the way a menu or key press would, by asking the manager for each command's target and info, so
 * the tests see the same flags the UI does. Each test sets the tab, selection, undo and debug-mode
 * singletons directly, then reads back enabled sets, menu items or listener counts. These models
 * keep their state between calls, so the enable-rule test resets undo history and sets every
 * selection model in each case.
 */
#include "app/menu/ApplicationMenuManager.h"
#include "app/menu/CommandTable.h"
#include "base/DataEditStatus.h"
#include "base/DebugModeModel.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/DataCenter.h"
#include "data/SelectedProgramStatus.h"
#include "data/actions/SetProgramNameAction.h"
#include "ui/CommandIds.h"
#include "ui/SelectedTabStatus.h"
#include "ui/SelectedUserDelFXStatus.h"
#include "ui/SelectedUserModFXStatus.h"
#include "ui/SelectedUserOscStatus.h"
#include "ui/SelectedUserRevFXStatus.h"

#include "support/ApplicationShellFixture.h"

#include <set>

using namespace ui::commands;
using x40893_menu::ApplicationMenuManager;

namespace
{
class CommandTableTest : public qztest::ApplicationShellFixture
{
protected:
    // Every check goes through the menu manager's own command manager, so it sees the same
    // registrations and targets the real menu bar uses.
    juce::ApplicationCommandManager& commands() { return ApplicationMenuManager::getInstance()->commandManager; }

    // getTargetForCommand fills info from the claiming target's getCommandInfo. A command counts
    // as enabled only if some target claims it and its isDisabled flag is clear. An unclaimed id
    // fails the test here and is also reported as disabled.
    bool isEnabled (int id)
    {
        juce::ApplicationCommandInfo info (id);
        auto* target = commands().getTargetForCommand (id, info);
        EXPECT_NE (target, nullptr) << id;
        return target != nullptr && (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }

    // Walks every id from firstCommand to lastCommand inclusive. The result is a set, so it is
    // compared without regard to order, and a disabled or unclaimed id is simply absent.
    std::set<int> enabledCommands()
    {
        std::set<int> enabled;
        for (int id = firstCommand; id <= lastCommand; ++id)
            if (isEnabled (id))
                enabled.insert (id);
        return enabled;
    }

    // Opens a named transaction and performs one rename of program 0, so the undo manager holds
    // exactly one step and the data counts as edited, which the modal-dialog test later checks is
    // kept.
    void makeUndoable()
    {
        auto* undo = application::ApplicationUndoManager::getInstance();
        undo->beginNewTransaction ("Rename");
        ASSERT_TRUE (undo->perform (new x40893_action::SetProgramNameAction (0, "Renamed")));
    }

    // The items of a menu as the user sees them: ids, with 0 for a separator.
    std::vector<int> itemsOf (int menuIndex)
    {
        std::vector<int> items;
        // The menu is built afresh from the current models on every call. The iterator walks
        // top-level items only, so each separator becomes 0, and a menu index past the last one
        // yields an empty list.
        auto menu = ApplicationMenuManager::getInstance()->getMenuForIndex (menuIndex, {});
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.push_back (it.getItem().isSeparator ? 0 : it.getItem().itemID);
        return items;
    }
};
} // namespace

// Sixteen commands each carry exactly one shortcut and every other command in range carries none.
// For example, fileSaveAs uses the same 's' as fileSave and differs from it only by adding shift.
TEST_F (CommandTableTest, AllFortyCommandsAreRegisteredWithNamesCategoriesAndShortcuts)
{
    const int cmd = juce::ModifierKeys::commandModifier;
    const int shift = juce::ModifierKeys::shiftModifier;
    struct Key { int id; int keyCode; int modifiers; };
    const Key keys[] = {
        { fileNew, 'n', cmd }, { fileOpen, 'o', cmd }, { fileSave, 's', cmd }, { fileSaveAs, 's', cmd | shift },
        { fileImportUserUnit, 'i', cmd }, { fileExit, 'q', cmd }, { editUndo, 'z', cmd }, { editRedo, 'z', cmd | shift },
        { editCut, 'x', cmd }, { editCopy, 'c', cmd }, { editPaste, 'v', cmd }, { editClear, 'k', cmd },
        { midiReceiveLibrary, 'l', cmd }, { midiWriteLibrary, 't', cmd }, { optionPreferences, ',', cmd },
        { optionOpenPresetWindow, 'p', cmd },
    };

    std::set<int> withKeys;
    for (const auto& k : keys)
    {
        SCOPED_TRACE (k.id);
        withKeys.insert (k.id);
        const auto presses = commands().getKeyMappings()->getKeyPressesAssignedToCommand (k.id);
        // Asserting the count first stops the loop before presses[0] is read when a command has no
        // key or has two.
        ASSERT_EQ (presses.size(), 1);
        EXPECT_EQ (presses[0], juce::KeyPress (k.keyCode, juce::ModifierKeys (k.modifiers), 0));
        // On this system the command modifier is Ctrl.
        EXPECT_TRUE (presses[0].getModifiers().isCtrlDown());
    }

    // Categories are compared verbatim with the table row. Short names are compared after lookup
    // through text(), except the debug window's, which is fixed English text. Every description
    // must be empty.
    for (int id = firstCommand; id <= lastCommand; ++id)
    {
        SCOPED_TRACE (id);
        const auto* info = commands().getCommandForID (id);
        ASSERT_NE (info, nullptr);
        const auto& row = x40893_menu::CommandTable::get (id);
        EXPECT_EQ (info->categoryName, juce::String (row.category));
        EXPECT_TRUE (info->description.isEmpty());
        if (id == optionDebugWindow)
            EXPECT_EQ (info->shortName, "Open Debug Window");
        else
            EXPECT_EQ (info->shortName, text (row.shortName));
        EXPECT_TRUE (info->shortName.isNotEmpty());
        if (withKeys.count (id) == 0)
            EXPECT_TRUE (commands().getKeyMappings()->getKeyPressesAssignedToCommand (id).isEmpty());
    }

    // The initialise command's row has the Command flag but no key, so no shortcut.
    EXPECT_EQ (x40893_menu::CommandTable::get (optionInit).modifiers, cmd);
    // Forty registrations match the table's rows. A lookup of id 41, one past them, returns a
    // blank row with an empty category and does not fail.
    EXPECT_EQ (commands().getNumCommands(), 40);
    EXPECT_EQ (juce::String (x40893_menu::CommandTable::get (41).category), juce::String());
}

TEST_F (CommandTableTest, EnableRulesFollowTheSelectionsTheTabAndTheUndoHistory)
{
    // These ids are enabled in every case below, whatever the tab, selection or undo history. Each
    // case lists only the ids it adds, so an empty extra set means exactly these.
    const std::set<int> always { 1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 26, 27, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40 };

    struct Case
    {
        const char* what;
        int tab;
        std::vector<int> programs, osc, modFx, delFx, revFx;
        bool undoable;
        std::set<int> expectedBesidesAlways;
    };
    // Tabs are 0 program, 1 oscillator, 2 modulation, 3 delay, 4 reverb and 5 tuning, as the case
    // names show. For example, going from start-up to "two programs" drops 5, 6, 21, 22, 23 and
    // 25. Those ids need exactly one program selected on the program tab, while 24, 28 and 29 need
    // only some selection.
    const Case cases[] = {
        { "start-up: program 0, program tab",      0, { 0 },      { 0 }, { 0 }, { 0 }, { 0 }, false, { 5, 6, 21, 22, 23, 24, 25, 28, 29 } },
        { "two programs",                          0, { 3, 7 },   { 0 }, { 0 }, { 0 }, { 0 }, false, { 24, 28, 29 } },
        { "no program",                            0, {},         { 0 }, { 0 }, { 0 }, { 0 }, false, {} },
        // On a user-unit tab Clear follows that tab's selection; Cut, Copy and Paste stay off
        // even with exactly one program selected on the program tab.
        { "one program, oscillator tab",           1, { 3 },      { 2 }, {},    {},    {},    false, { 5, 6, 24, 25, 28, 29 } },
        { "oscillator tab, nothing selected there",1, { 3 },      {},    { 1 }, {},    {},    false, { 5, 6, 25, 28, 29 } },
        { "one program, modulation tab",           2, { 4 },      {},    { 1 }, {},    {},    false, { 5, 6, 24, 25, 28, 29 } },
        { "two slots on the modulation tab",       2, {},         {},    { 1, 2 }, {}, {},    false, { 24 } },
        { "delay tab, empty selection",            3, {},         { 1 }, { 1 }, {},    { 1 }, false, {} },
        { "one program, delay tab",                3, { 8 },      {},    {},    { 4 }, {},    false, { 5, 6, 24, 25, 28, 29 } },
        { "reverb tab",                            4, { 1, 2 },   {},    {},    {},    { 7 }, false, { 24, 28, 29 } },
        { "one program, reverb tab",               4, { 0 },      {},    {},    {},    { 7 }, false, { 5, 6, 24, 25, 28, 29 } },
        { "tuning tab: clear never",               5, { 3 },      { 1 }, { 1 }, { 1 }, { 1 }, false, { 5, 6, 25, 28, 29 } },
        { "undo possible",                         0, { 3 },      { 0 }, { 0 }, { 0 }, { 0 }, true,  { 5, 6, 19, 21, 22, 23, 24, 25, 28, 29 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* undo = application::ApplicationUndoManager::getInstance();
        // History is cleared in every case so that only the undoable case has a step. Otherwise a
        // step from an earlier case would keep undo enabled.
        undo->clearUndoHistory();
        if (c.undoable)
            makeUndoable();

        // All six models are set in every case, so no selection carries over from the case before.
        ui::SelectedTabStatus::getInstance()->setSelectedTab (c.tab, "tab");
        ui::SelectedProgramStatus::getInstance()->setSelectedPrograms (c.programs);
        ui::SelectedUserOscStatus::getInstance()->setSelectedSlots (c.osc);
        ui::SelectedUserModFXStatus::getInstance()->setSelectedSlots (c.modFx);
        ui::SelectedUserDelFXStatus::getInstance()->setSelectedSlots (c.delFx);
        ui::SelectedUserRevFXStatus::getInstance()->setSelectedSlots (c.revFx);

        // The expected set is the union of the always-enabled ids and the case's extras.
        auto expected = always;
        expected.insert (c.expectedBesidesAlways.begin(), c.expectedBesidesAlways.end());
        EXPECT_EQ (enabledCommands(), expected);
    }

    // Redo after an undo.
    auto* undo = application::ApplicationUndoManager::getInstance();
    // After the single step is undone it moves to the redo side, so undo turns off and redo turns
    // on.
    undo->clearUndoHistory();
    makeUndoable();
    ASSERT_TRUE (undo->undo());
    EXPECT_FALSE (isEnabled (editUndo));
    EXPECT_TRUE (isEnabled (editRedo));
}

// While an alert runs modally, every command reports disabled, and invoking one returns false and
// has no effect on files, quitting, data or undo history.
TEST_F (CommandTableTest, WithAModalDialogOpenEveryCommandIsDisabledAndAnInvokedOneChangesNothing)
{
    // The name is captured after the rename, so a successful editUndo during the dialog would have
    // changed it back and shown up in the final comparison.
    auto& library = x40893_data::DataCenter::getInstance()->library;
    makeUndoable();
    const auto before = library.getProgram (0).getProgramName();

    // A real dialog is open while the commands are tried, from the keyboard shortcuts as well.
    std::set<int> enabledMeanwhile;
    std::vector<bool> invoked;
    // The driver is called with the current modal component. Returning false waits for the alert.
    // Once the alert is found, the callback records and invokes the commands while it is still
    // modal, then clicks the first button to end the loop.
    qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
    {
        auto* alert = alertOf (modal);
        if (alert == nullptr)
            return false;

        enabledMeanwhile = enabledCommands();
        for (const int id : { fileNew, fileOpen, fileSave, fileSaveAs, fileExit, editUndo, midiReceiveLibrary, midiReceiveUserData })
            invoked.push_back (commands().invokeDirectly (id, false));

        // perform itself reports a command as handled and does nothing.
        juce::ApplicationCommandTarget::InvocationInfo info (fileNew);
        EXPECT_TRUE (ApplicationMenuManager::getInstance()->commandTarget.perform (info));

        alert->getFirstButton().triggerClick();
        return true;
    });
    // showMessage runs its own modal loop, and the driver callback runs inside that loop.
    AlertDialogComponent::showMessage ("Title", "A dialog is open.");

    // The empty chooser requests and zero quit requests show that the open/save and exit commands
    // did nothing. The unchanged name and the undo step that is still there show that editUndo did
    // nothing.
    ASSERT_TRUE (driver.stepDone());
    EXPECT_TRUE (enabledMeanwhile.empty());
    for (bool b : invoked)
        EXPECT_FALSE (b);
    EXPECT_TRUE (chooser.requests.empty());
    EXPECT_EQ (quitRequests, 0);
    EXPECT_EQ (library.getProgram (0).getProgramName(), before);
    EXPECT_TRUE (application::ApplicationUndoManager::getInstance()->canUndo());
    EXPECT_TRUE (application::DataEditStatus::getInstance()->isEdited());

    // Closed again, the commands are back.
    EXPECT_TRUE (isEnabled (fileNew));
}

// Zero, one past the table, a negative id and a large id all make perform return false, and none
// of them opens a file chooser.
TEST_F (CommandTableTest, CommandsOutsideTheTableReportFalse)
{
    auto& target = ApplicationMenuManager::getInstance()->commandTarget;
    for (const int id : { 0, 41, -3, 1000 })
    {
        juce::ApplicationCommandTarget::InvocationInfo info (id);
        EXPECT_FALSE (target.perform (info)) << id;
    }

    EXPECT_TRUE (chooser.requests.empty());
}

// The bar has four names taken from text keys, and index 4 returns no items. Turning on both
// debug-mode flags adds 16 before the File menu's last item and 37 at the end of the Option menu,
// each behind its own separator.
TEST_F (CommandTableTest, MenusHoldTheirItemsInGroupsAndTheMarkerFilesAddTheirs)
{
    auto* manager = ApplicationMenuManager::getInstance();
    juce::StringArray names;
    for (const auto* key : { "MenuCategoryFile", "MenuCategoryEdit", "MenuCategoryMidi", "MenuCategoryOption" })
        names.add (text (key));
    EXPECT_EQ (manager->getMenuBarNames(), names);

    EXPECT_EQ (itemsOf (0), std::vector<int> ({ 1, 2, 3, 4, 0, 5, 6, 0, 7, 0, 8, 9, 0, 10, 13, 0, 14, 0, 17 }));
    EXPECT_EQ (itemsOf (1), std::vector<int> ({ 19, 20, 0, 21, 22, 23, 24 }));
    EXPECT_EQ (itemsOf (2), std::vector<int> ({ 26, 27, 0, 28, 29, 0, 39, 40 }));
    EXPECT_EQ (itemsOf (3), std::vector<int> ({ 34, 0, 33, 0, 35, 0, 36 }));
    EXPECT_TRUE (itemsOf (4).empty());

    auto* modes = x40893_application::DebugModeModel::getInstance();
    modes->developerMode = true;
    modes->debugWindow = true;
    EXPECT_EQ (itemsOf (0), std::vector<int> ({ 1, 2, 3, 4, 0, 5, 6, 0, 7, 0, 8, 9, 0, 10, 13, 0, 14, 0, 16, 0, 17 }));
    EXPECT_EQ (itemsOf (3), std::vector<int> ({ 34, 0, 33, 0, 35, 0, 36, 0, 37 }));

    // Items show the command's name, shortcut and state as they are when the menu is built.
    ui::SelectedProgramStatus::getInstance()->setSelectedPrograms ({});
    // With no program selected, only load-program and save-program are disabled among the File
    // items. Each item carries the command manager, so the menu can show its shortcut.
    auto menu = manager->getMenuForIndex (0, {});
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            continue;
        SCOPED_TRACE (item.itemID);
        EXPECT_EQ (item.text, x40893_menu::CommandTable::getShortName (item.itemID));
        EXPECT_EQ (item.isEnabled, item.itemID != fileLoadProgram && item.itemID != fileSaveProgram);
        EXPECT_EQ (item.commandManager, &commands());
    }
}

// The listener counts menuBarItemsChanged. Program selection, entering and leaving a modal dialog,
// and a new undo step trigger a refresh, while tab and oscillator-slot selection do not.
TEST_F (CommandTableTest, MenusRefreshOnSelectionModalAndUndoChangesOnly)
{
    struct Listener : juce::MenuBarModel::Listener
    {
        void menuBarItemsChanged (juce::MenuBarModel*) override { ++changes; }
        void menuCommandInvoked (juce::MenuBarModel*, const juce::ApplicationCommandTarget::InvocationInfo&) override {}
        int changes = 0;
    } listener;

    auto* manager = ApplicationMenuManager::getInstance();
    manager->addListener (&listener);
    // Pumping once before counting lets any pending asynchronous change arrive first, so each
    // measurement starts from quiet.
    pump();

    // Resets the count, applies the change, pumps so that asynchronous notifications are
    // delivered, then returns how many arrived.
    auto changesAfter = [&] (std::function<void()> change)
    {
        listener.changes = 0;
        change();
        pump();
        return listener.changes;
    };

    EXPECT_GT (changesAfter ([] { ui::SelectedProgramStatus::getInstance()->setSelectedPrograms ({ 4 }); }), 0);
    EXPECT_GT (changesAfter ([] { bool open; ui::ModalDialogState::getInstance()->enterModal (open); }), 0);
    EXPECT_GT (changesAfter ([] { ui::ModalDialogState::getInstance()->leaveModal (false); }), 0);
    EXPECT_GT (changesAfter ([this] { makeUndoable(); }), 0);
    EXPECT_EQ (changesAfter ([] { ui::SelectedTabStatus::getInstance()->setSelectedTab (2, "USER MODULATION FX"); }), 0);
    EXPECT_EQ (changesAfter ([] { ui::SelectedUserOscStatus::getInstance()->setSelectedSlots ({ 3 }); }), 0);

    manager->removeListener (&listener);
}
