// The drags of the program page driven by the pointer through the window, so that the
// framework's drag-and-drop runs as it does for a user: the drag image, the search for the
// target under the pointer, enter, move and drop.

#include "support/ProgramPaneHarness.h"
#include "support/SimulatedMouse.h"

#include "ui/favorites/FavoriteEditComponent.h"

using namespace programpage;

namespace
{
class ProgramPageMouse : public ProgramPaneTest
{
protected:
    void SetUp() override
    {
        ProgramPaneTest::SetUp();
        pane->setSize (1110, 480);
        placement = std::make_unique<qztest::DesktopPlacement> (*pane);
        mouse = std::make_unique<qztest::SimulatedMouse> (*pane);
        flushMessages();
        settle();
    }

    void TearDown() override
    {
        mouse = nullptr;
        placement = nullptr;
        flushMessages();
        ProgramPaneTest::TearDown();
    }

    FavoriteDisplayComponent& slot (int bank, int position)
    {
        auto* editor = dynamic_cast<FavoriteEditComponent*> (pane->getRightPane().getViewport().getViewedComponent());
        if (editor == nullptr)
            throw std::runtime_error ("no favourites editor");
        return editor->getSlot (bank, position);
    }

    juce::Point<int> nameCellPoint() const { return { 40, 12 }; }

    // As the list scrolls by itself under a pointer held on its bottom row, but at once.
    void scrollToTheEnd()
    {
        auto& viewport = *table().getViewport();
        viewport.setViewPosition (0, viewport.getViewedComponent()->getHeight() - viewport.getViewHeight());
        flushMessages();
    }

    std::unique_ptr<qztest::DesktopPlacement> placement;
    std::unique_ptr<qztest::SimulatedMouse> mouse;
};
} // namespace

TEST_F (ProgramPageMouse, DraggingRowSixByItsNameToTheTopMovesIt)
{
    ASSERT_FALSE (placement->containsDisplayPointer());
    auto& from = nameLabel (6);
    mouse->press (from, nameCellPoint());
    settle();
    EXPECT_EQ (selectedRows(), std::vector<int> { 6 });

    // Four pixels start nothing; the drag starts at five.
    mouse->dragTo (from, nameCellPoint() + juce::Point<int> (3, 1), 1);
    EXPECT_FALSE (list().isDragAndDropActive());
    mouse->dragTo (from, nameCellPoint() + juce::Point<int> (3, 2), 1);
    EXPECT_TRUE (list().isDragAndDropActive());

    mouse->dragTo (table(), overRow (0));
    EXPECT_TRUE (table().isDragging());
    EXPECT_EQ (table().getInsertIndex(), 0);
    mouse->release();
    settle();

    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("DragInsert"));
    EXPECT_EQ (programNames (0, 3), (std::vector<juce::String> { libraryProgramName (6), libraryProgramName (0), libraryProgramName (1) }));
    EXPECT_EQ (selectedRows(), std::vector<int> { 0 });
    EXPECT_FALSE (table().isDragging());
}

TEST_F (ProgramPageMouse, AltHeldAtTheDropCopiesTheRows)
{
    auto& from = nameLabel (2);
    mouse->press (from, nameCellPoint(), juce::ModifierKeys::altModifier);
    mouse->dragTo (table(), overRow (5));
    mouse->release();
    settle();

    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("DragCopy"));
    EXPECT_EQ (programNames (4, 3), (std::vector<juce::String> { libraryProgramName (4), libraryProgramName (2), libraryProgramName (6) }));
}

TEST_F (ProgramPageMouse, ProgramRowsDraggedOntoAFavouriteSetIt)
{
    auto& from = nameLabel (9);
    mouse->press (from, nameCellPoint());
    auto& target = slot (0, 5);
    mouse->dragTo (target, { 40, 20 });
    EXPECT_TRUE (target.isDragOverSlot());
    mouse->release();
    settle();

    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("SetFavoriteData"));
    EXPECT_EQ (library().favorites.programNumbers[0][5], 9);
    EXPECT_EQ (target.getNumberText(), "010");
    EXPECT_EQ (target.getNameText(), library().getProgram (9).getProgramName());
    EXPECT_FALSE (target.isDragOverSlot());
    // The library itself is as it was.
    EXPECT_EQ (programNames (9, 1), std::vector<juce::String> { libraryProgramName (9) });
}

TEST_F (ProgramPageMouse, AFavouriteDraggedOntoAnotherSwapsThemOrCopiesWithAlt)
{
    auto& source = slot (1, 2);
    auto& target = slot (0, 5);
    const int sourceValue = library().favorites.programNumbers[1][2];
    const int targetValue = library().favorites.programNumbers[0][5];

    // The drag starts five pixels away from where the pointer entered the slot.
    mouse->moveTo (source, { 20, 20 });
    mouse->press (source, { 20, 20 });
    mouse->dragTo (source, { 23, 21 }, 1);
    EXPECT_FALSE (pane->isDragAndDropActive());
    mouse->dragTo (source, { 23, 22 }, 1);
    EXPECT_TRUE (pane->isDragAndDropActive());

    // A slot takes no drag of itself.
    EXPECT_FALSE (source.isDragOverSlot());
    mouse->dragTo (target, { 40, 20 });
    EXPECT_TRUE (target.isDragOverSlot());
    mouse->release();
    settle();

    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("SwapFavoriteData"));
    EXPECT_EQ (library().favorites.programNumbers[0][5], sourceValue);
    EXPECT_EQ (library().favorites.programNumbers[1][2], targetValue);

    // With Alt the target takes the source's program and the source keeps it.
    mouse->moveTo (slot (0, 0), { 20, 20 });
    mouse->press (slot (0, 0), { 20, 20 }, juce::ModifierKeys::altModifier);
    mouse->dragTo (slot (1, 7), { 40, 20 });
    mouse->release();
    settle();

    EXPECT_EQ (undoManager().getUndoDescription(), "CopyFavoriteData");
    EXPECT_EQ (library().favorites.programNumbers[1][7], library().favorites.programNumbers[0][0]);
    EXPECT_EQ (library().favorites.programNumbers[0][0], 0);

    ASSERT_TRUE (undoManager().undo() && undoManager().undo());
    settle();
    EXPECT_EQ (favorites(), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }));
    EXPECT_EQ (slot (0, 5).getNumberText(), "006");
}

// The pointer held still on the list's bottom pixel row: the list scrolls by itself to its end,
// and the release drops the program behind the last row. The scrolling runs only while a drag
// hovers near an edge.
//
// The table reuses its row components in turn as it scrolls, and at its end hands the ones left
// over rows past the last, whose cells it deletes: the dragged row is the one whose cell that
// happens to, the cell the press went to.
TEST_F (ProgramPageMouse, HeldStillOnTheBottomRowTheListScrollsToItsEndAndTakesTheDrop)
{
    EXPECT_FALSE (table().isTimerRunning());

    const int rowComponents = table().getViewport()->getViewedComponent()->getNumChildComponents();
    const int dragged = 500 % rowComponents;
    mouse->press (nameLabel (dragged), nameCellPoint());
    mouse->dragTo (table(), overRow (4));
    ASSERT_TRUE (table().isDragging());
    EXPECT_FALSE (table().isTimerRunning());

    mouse->dragTo (table(), { 100, table().getHeight() - 1 });
    EXPECT_TRUE (table().isTimerRunning());

    auto& viewport = *table().getViewport();
    const int end = viewport.getViewedComponent()->getHeight() - viewport.getViewHeight();
    ASSERT_GT (end, 0);
    EXPECT_TRUE (pumpUntil ([&] { return viewport.getViewPositionY() == end; }));
    EXPECT_TRUE (table().isDragging());
    EXPECT_EQ (table().getInsertIndex(), 500);

    mouse->release();
    settle();

    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("DragInsert"));
    EXPECT_EQ (programNames (497, 3), (std::vector<juce::String> { libraryProgramName (498), libraryProgramName (499), libraryProgramName (dragged) }));
    EXPECT_EQ (selectedRows(), std::vector<int> { 499 });
    EXPECT_FALSE (table().isDragging());
    EXPECT_FALSE (table().isTimerRunning());
}

// The name label a drag started on lives on, detached, after the table deleted its cell at the
// list's end. When the page goes while the button is still held (the application quits), the
// label goes with it: the release that would have freed it never comes.
TEST_F (ProgramPageMouse, QuittingDuringTheDragFreesTheDeletedCellsLabel)
{
    const int rowComponents = table().getViewport()->getViewedComponent()->getNumChildComponents();
    juce::Component::SafePointer<juce::Component> pressed (&nameLabel (500 % rowComponents));
    mouse->press (*pressed, nameCellPoint());
    mouse->dragTo (table(), overRow (4));
    ASSERT_TRUE (list().isDragAndDropActive());
    scrollToTheEnd();
    ASSERT_NE (pressed.getComponent(), nullptr);
    EXPECT_EQ (pressed->getParentComponent(), nullptr);
    EXPECT_TRUE (list().isDragAndDropActive());

    mouse->loseRelease();
    mouse = nullptr;
    placement = nullptr;
    pane = nullptr;
    EXPECT_EQ (pressed.getComponent(), nullptr);
}

// Two presses held on one name, by the mouse and by a pen: the deleted cell's label is freed
// once, after both releases, which arrive before anything else runs.
TEST_F (ProgramPageMouse, TwoReleasesOnADeletedCellFreeItsLabelOnce)
{
    const int rowComponents = table().getViewport()->getViewedComponent()->getNumChildComponents();
    const int dragged = 500 % rowComponents;
    juce::Component::SafePointer<juce::Component> pressed (&nameLabel (dragged));
    qztest::SimulatedMouse pen (*pane, juce::MouseInputSource::InputSourceType::pen);
    mouse->press (*pressed, nameCellPoint());
    pen.press (*pressed, nameCellPoint() + juce::Point<int> (20, 0));
    mouse->dragTo (table(), overRow (4));
    ASSERT_TRUE (list().isDragAndDropActive());
    scrollToTheEnd();
    mouse->dragTo (table(), { 100, table().getHeight() - 1 });
    ASSERT_NE (pressed.getComponent(), nullptr);
    EXPECT_EQ (pressed->getParentComponent(), nullptr);

    mouse->release();
    pen.release();
    flushMessages();
    settle();

    EXPECT_EQ (pressed.getComponent(), nullptr);
    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("DragInsert"));
    EXPECT_EQ (programNames (499, 1), std::vector<juce::String> { libraryProgramName (dragged) });
}
