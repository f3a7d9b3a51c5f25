// Unit packages dropped on the user-unit pages, through the application's own file operations:
// the unit lands in the slot under the pointer, and a unit of another kind is refused with its
// message on every page.

#include "support/ApplicationShellFixture.h"
#include "support/Snapshot.h"
#include "support/UserUnitPageFixture.h"

#include "data/actions/ApplicationUndoManager.h"
#include "files/ReadErrorCode.h"
#include "files/UserUnitPackageSupport.h"
#include "window/MainComponent.h"

namespace
{
// Builds the four user-unit pages after the application shell is set up, so their file drops run
// through the shell's own file operations.
class UserUnitPackageDrop : public qztest::ApplicationShellFixture
{
protected:
    void SetUp() override
    {
        ApplicationShellFixture::SetUp();
        osc = std::make_unique<unitpage::Page<UserOscPaneComponent>>();
        modFX = std::make_unique<unitpage::Page<UserModFXPaneComponent>>();
        delay = std::make_unique<unitpage::Page<UserDelFXPaneComponent>>();
        reverb = std::make_unique<unitpage::Page<UserRevFXPaneComponent>>();
    }

    void TearDown() override
    {
        // The pages are released before the shell is torn down, the reverse of the order SetUp
        // built them in.
        osc = nullptr;
        modFX = nullptr;
        delay = nullptr;
        reverb = nullptr;
        ApplicationShellFixture::TearDown();
    }

    template <typename Pane>
    void dropOnRow (unitpage::Page<Pane>& page, const juce::File& file, int row)
    {
        // paneOverRow gives a point in the pane's coordinates over the given row, as filesDropped
        // expects.
        const auto at = page.paneOverRow (row);
        // Asserting interest first makes a file the pane would refuse fail here rather than turn
        // into a drop that silently does nothing; the failed assertion returns from dropOnRow
        // only.
        ASSERT_TRUE (page.pane.isInterestedInFileDrag ({ file.getFullPathName() }));
        page.pane.filesDropped ({ file.getFullPathName() }, at.x, at.y);
    }

    // Each test writes its packages into this folder.
    ziptest::TempFolder tmp;
    std::unique_ptr<unitpage::Page<UserOscPaneComponent>> osc;
    std::unique_ptr<unitpage::Page<UserModFXPaneComponent>> modFX;
    std::unique_ptr<unitpage::Page<UserDelFXPaneComponent>> delay;
    std::unique_ptr<unitpage::Page<UserRevFXPaneComponent>> reverb;
};
} // namespace

TEST_F (UserUnitPackageDrop, ADelayPackageDroppedOnRowFiveFillsSlotFive)
{
    const auto echo = unitpackage::unitOf ("delfx", "Echo").writeTo (tmp / "echo.pvlnqzunit");
    auto& slots = unitpage::userData().userDelFXData;

    AlertAnswer answer;
    // The driver answers any alert while it lives and counts it in answer; a count of 0 below
    // means the drop showed none.
    auto driver = answerAlerts (answer);
    dropOnRow (*delay, echo, 5);

    EXPECT_EQ (answer.shown, 0);
    EXPECT_EQ (slots[5].state, UserUnitSlotState::Loaded);
    EXPECT_EQ (slots[5].header.getName(), "Echo");
    // Every other delay slot stays empty: the drop touches only the slot under the pointer.
    for (int i : { 0, 1, 2, 3, 4, 6, 7 })
        EXPECT_EQ (slots[(size_t) i].state, UserUnitSlotState::Empty) << "slot " << i;
    // The load is exactly one undo step, named for the delay module.
    EXPECT_EQ (unitpage::undoManager().getUndoDescriptions(), juce::StringArray ("LoadUserDelFXData"));

    // The list's cells are read only after settle lets pending updates run; column 2 is the name.
    unitpage::settle();
    EXPECT_EQ (x40893_ui::UserUnitListView::getCellText (slots[5], 5, 2), "Echo");
}

TEST_F (UserUnitPackageDrop, APackageOfAnotherKindIsRefusedWithItsMessageOnEveryPage)
{
    const auto saw = unitpackage::unitOf ("osc", "Saw").writeTo (tmp / "saw.pvlnqzunit");
    const auto echo = unitpackage::unitOf ("delfx", "Echo").writeTo (tmp / "echo.pvlnqzunit");
    // A copy of all user data, compared with the data once all four refusals have run.
    const auto before = unitpage::userData();

    struct Case { const char* page; std::function<void()> drop; };
    const Case cases[] = {
        { "oscillators, a delay", [&] { dropOnRow (*osc, echo, 2); } },
        { "modulation effects, an oscillator", [&] { dropOnRow (*modFX, saw, 2); } },
        { "delay effects, an oscillator", [&] { dropOnRow (*delay, saw, 2); } },
        { "reverb effects, a delay", [&] { dropOnRow (*reverb, echo, 2); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.page);
        AlertAnswer answer;
        // Each page gets its own answerer, so shown counts the alerts of that drop alone.
        auto driver = answerAlerts (answer);
        c.drop();

        EXPECT_EQ (answer.shown, 1);
        EXPECT_EQ (answer.message, text (ReadErrorCode::getMessageKey (ReadErrorCode::UserUnitFileWrongModule).toRawUTF8()));
        // A refused package records no undo step.
        EXPECT_FALSE (unitpage::undoManager().canUndo());
    }

    const auto& after = unitpage::userData();
    EXPECT_TRUE (after.userOscData == before.userOscData);
    EXPECT_TRUE (after.userModFXData == before.userModFXData);
    EXPECT_TRUE (after.userDelFXData == before.userDelFXData);
    EXPECT_TRUE (after.userRevFXData == before.userRevFXData);
}

// The page in the main window, the package dropped through the window system's drop entry
// point: the window hands it to the page under the pointer, not to the main window's own drop.
TEST_F (UserUnitPackageDrop, InTheMainWindowThePageUnderThePointerTakesThePackage)
{
    const auto chorus = unitpackage::unitOf ("modfx", "Chorus").writeTo (tmp / "chorus.pvlnqzunit");
    auto* window = x40893_ui::MainWindowManager::getInstance()->createMainWindow ("parvoline qz Raruv Rezudadid");
    ASSERT_NE (window, nullptr);
    auto& tabs = x40893_ui::MainWindowManager::getInstance()->getMainComponent()->getTabs();
    // Tab 2 is the modulation effects page; pump lets it be laid out and shown before its rows are
    // measured.
    tabs.setCurrentTabIndex (2, true);
    pump();

    auto* page = dynamic_cast<UserModFXPaneComponent*> (tabs.getTabContentComponent (2));
    ASSERT_NE (page, nullptr);
    ASSERT_TRUE (page->isShowing());
    auto& table = page->getList().getTable();
    // The centre of row 9 in table coordinates, converted to the peer component's coordinates
    // before it goes into the drag info.
    const auto row9 = table.getRowPosition (9, true).getCentre();

    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    juce::ComponentPeer::DragInfo drag;
    drag.files.add (chorus.getFullPathName());
    drag.position = peer->getComponent().getLocalPoint (&table, row9);
    // The drag goes through the peer, so the window itself must find the page under the pointer.
    EXPECT_TRUE (peer->handleDragMove (drag));
    EXPECT_TRUE (peer->handleDragDrop (drag));

    auto& slots = unitpage::userData().userModFXData;
    // The load completes asynchronously, so the check waits, with a bound, for slot 9 to turn
    // Loaded.
    ASSERT_TRUE (pumpUntil ([&] { return slots[9].state == UserUnitSlotState::Loaded; }, 5000));
    EXPECT_EQ (slots[9].header.getName(), "Chorus");
    EXPECT_EQ (unitpage::undoManager().getUndoDescriptions(), juce::StringArray ("LoadUserModFXData"));

    pump();
    // Selecting row 9 publishes slot 9 to the modulation-effects selection status, which the
    // snapshot then shows.
    page->getList().getTable().selectRow (9);
    pump();
    EXPECT_EQ (ui::SelectedUserModFXStatus::getInstance()->getSelectedSlots(), std::vector<int> { 9 });
    EXPECT_TRUE (qztest::writeSnapshot (*window, "main-window-user-modulation-fx"));
}
