// A user-unit list driven by the pointer through its window, so that the framework's own row
// drag runs as it does for a user: the drag image, the search for the target under the
// pointer, enter, move and drop.

#include "support/SimulatedMouse.h"
#include "support/UserUnitPageFixture.h"
#include "ui/ModalLoopDriver.h"

#include "base/CQRVResource.h"

using namespace unitpage;

namespace
{
// Fills the eight delay slots with units named D0 to D7, broadcasts the change and settles, then
// places the pane on the desktop and attaches a simulated mouse to it.
class UserUnitPageMouse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& slots = userData().userDelFXData;
        for (int i = 0; i < 8; ++i)
            slots[(size_t) i] = loadedUnit<x40893_data::UserDelFXData> (UserUnitModuleDelFX, ("D" + juce::String (i)).toRawUTF8());
        data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
        settle();

        placement = std::make_unique<qztest::DesktopPlacement> (delay.pane);
        mouse = std::make_unique<qztest::SimulatedMouse> (delay.pane);
        qztest::flushMessages();
        settle();
    }

    void TearDown() override
    {
        // The mouse goes before the placement, the reverse of creation, and pending messages are
        // flushed so none reach a destroyed component.
        mouse = nullptr;
        placement = nullptr;
        qztest::flushMessages();
    }

    // getComponentForRowNumber returns null for a row without a component on screen; throwing
    // stops the test instead of binding a reference to null.
    juce::Component& rowComponent (int row)
    {
        auto* component = delay.table().getComponentForRowNumber (row);
        if (component == nullptr)
            throw std::runtime_error ("no component for row " + std::to_string (row));
        return *component;
    }

    // Names of the eight delay slots in order, for comparing whole orders.
    std::vector<juce::String> slotNames()
    {
        std::vector<juce::String> result;
        for (int i = 0; i < 8; ++i)
            result.push_back (userData().userDelFXData[(size_t) i].header.getName());
        return result;
    }

    PageEnvironment environment;
    RecordingLink link;
    Page<UserDelFXPaneComponent> delay;
    std::unique_ptr<qztest::DesktopPlacement> placement;
    std::unique_ptr<qztest::SimulatedMouse> mouse;
};

} // namespace

TEST_F (UserUnitPageMouse, DraggingSlotOneBetweenSlotsFourAndFiveMovesItAsOneUndoStep)
{
    // The real pointer must be away from the placed pane before the simulated one acts.
    ASSERT_FALSE (placement->containsDisplayPointer());
    const auto before = userData().userDelFXData;

    // A press inside row 1's component selects row 1 alone.
    mouse->press (rowComponent (1), { 60, 10 });
    settle();
    EXPECT_EQ (delay.selectedRows(), std::vector<int> { 1 });

    // Over the upper half of row 5, the boundary is 5; the drag is live in both the list and the
    // table.
    mouse->dragTo (delay.table(), delay.overRow (5));
    EXPECT_TRUE (delay.list().isDragAndDropActive());
    EXPECT_TRUE (delay.table().isDragging());
    EXPECT_EQ (delay.table().getInsertIndex(), 5);
    mouse->release();
    settle();

    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("DragInsert"));
    // Slot 1 lands before the old row 5: D0, D2, D3 and D4 close up, so D1 sits at index 4 and the
    // selection follows it there.
    EXPECT_EQ (slotNames(), names ({ "D0", "D2", "D3", "D4", "D1", "D5", "D6", "D7" }));
    EXPECT_EQ (delay.selectedRows(), std::vector<int> { 4 });
    EXPECT_EQ (ui::SelectedUserDelFXStatus::getInstance()->getSelectedSlots(), std::vector<int> { 4 });
    EXPECT_FALSE (delay.table().isDragging());

    // The whole move is one undo step, and undo restores all eight slots.
    ASSERT_TRUE (undoManager().undo());
    settle();
    EXPECT_TRUE (userData().userDelFXData == before);
}

TEST_F (UserUnitPageMouse, AltHeldAtTheDropCopiesTheSlot)
{
    // Alt held from the press onwards makes the drop a copy: the target is the hovered row 6,
    // which gets D0 while slot 0 keeps it.
    mouse->press (rowComponent (0), { 60, 10 }, juce::ModifierKeys::altModifier);
    mouse->dragTo (delay.table(), delay.overRow (6));
    EXPECT_EQ (delay.table().getHoverRow(), 6);
    mouse->release();
    settle();

    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("DragCopy"));
    EXPECT_EQ (slotNames(), names ({ "D0", "D1", "D2", "D3", "D4", "D5", "D0", "D7" }));
    EXPECT_EQ (delay.selectedRows(), std::vector<int> { 6 });
}

TEST_F (UserUnitPageMouse, AltDraggingAUnitTheInstrumentReportedSaysWhyItIsNotCopied)
{
    Singleton<CQRVResource>::getInstance()->loadTableFromText (
        "<Strings><UserListCopyRefusedOnDeviceUnit Text=\"A received unit cannot be copied.\"/></Strings>");
    // Slot 0 becomes a unit the instrument reported at its slot 0.
    userData().userDelFXData[0] = reportedUnit<x40893_data::UserDelFXData> (UserUnitModuleDelFX, "Tape Echo", 0);
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    settle();
    const auto before = userData().userDelFXData;

    juce::String title, message;
    // The driver acknowledges the modal message and records its title and text.
    qztest::ModalLoopDriver driver (acknowledgeMessage (title, message));

    mouse->press (rowComponent (0), { 60, 10 }, juce::ModifierKeys::altModifier);
    mouse->dragTo (delay.table(), delay.overRow (6));
    EXPECT_EQ (delay.table().getHoverRow(), 6);
    mouse->release();
    settle();
    // The message comes only after the drop has ended, so the test pumps until the driver has done
    // its step.
    ASSERT_TRUE (qztest::pumpUntil ([&] { return driver.stepDone(); }));

    EXPECT_EQ (message, "A received unit cannot be copied.");
    EXPECT_FALSE (undoManager().canUndo());
    EXPECT_TRUE (userData().userDelFXData == before);
    // The refused copy leaves the selection on row 0 and records no undo step.
    EXPECT_EQ (delay.selectedRows(), std::vector<int> { 0 });
}
