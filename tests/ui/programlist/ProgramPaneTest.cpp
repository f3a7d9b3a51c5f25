/*
 * Checks the program page as a whole through the shared pane harness: the list stacked above the
 * favourites, which dropped files reach the application link, how commands are passed on, how the
 * row-height preference sets the heights of rows, labels and tuning boxes, that row numbers draw
 * complete, and reference snapshots of the page at rest and during drags. Preference changes are
 * pushed synchronously through the preferences broadcaster, so each check sees the new layout at
 * once.
 */
#include "support/ProgramPaneHarness.h"
#include "support/InkedRuns.h"
#include "support/Snapshot.h"

#include "base/PreferencesDataChangeBroadcaster.h"
#include "ui/ModalDialogState.h"
#include "ui/favorites/FavoriteEditComponent.h"

using namespace programpage;

namespace
{
using ProgramPane = ProgramPaneTest;

// Stores the height, then triggers the broadcaster's asynchronous update and handles it
// immediately, so listeners resize the rows before the caller's next line rather than on a later
// pass of the message loop.
void setRowHeightPreference (int height)
{
    x40893_preferences::PreferencesData::getInstance()->setInt (x40893_preferences::keys::programListHeight, height);
    auto* broadcaster = application::PreferencesDataChangeBroadcaster::getInstance();
    broadcaster->triggerAsyncUpdate();
    broadcaster->handleUpdateNowIfNeeded();
}

// A command target that ends the chain, offers no commands and performs none; it serves only to
// check that the pane hands on to whatever the command manager has as its first target.
struct CommandTarget : juce::ApplicationCommandTarget
{
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>&) override {}
    void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override {}
    bool perform (const InvocationInfo&) override { return false; }
};
} // namespace

TEST_F (ProgramPane, StacksTheListAboveTheFavourites)
{
    ProgramPaneComponent fresh;
    // A default-constructed pane is 790 by 400; the list pane takes the top 193 pixels and the
    // favourites pane the bottom 200, leaving a 7-pixel gap between them.
    EXPECT_EQ (fresh.getBounds().getWidth(), 790);
    EXPECT_EQ (fresh.getBounds().getHeight(), 400);
    EXPECT_EQ (fresh.getLeftPane().getBounds(), juce::Rectangle<int> (0, 0, 790, 193));
    EXPECT_EQ (fresh.getRightPane().getBounds(), juce::Rectangle<int> (0, 200, 790, 200));
    // Tab changes are routed to the program list itself.
    EXPECT_EQ (fresh.getTabBarListener(), &fresh.getLeftPane().getProgramList());

    auto& programList = fresh.getLeftPane().getProgramList();
    EXPECT_EQ (programList.getName(), "Program List");
    EXPECT_EQ (programList.getListBox().getName(), "ProgramList");
    EXPECT_EQ (programList.getListBox().getBounds(), fresh.getLeftPane().getLocalBounds());
    EXPECT_EQ (programList.programDragTypeName, "ProgramListDragItem");
    EXPECT_EQ (programList.presetDragTypeName, "PresetDataDragItem");
    EXPECT_TRUE (programList.getListBox().getHeader().getNumColumns (true) == 7);
}

TEST_F (ProgramPane, HandsTheFirstLibraryProgramOrPresetFileDroppedToTheApplication)
{
    const juce::StringArray scala { "/tmp/a.scl" };
    const juce::StringArray scalaAndLibrary { "/tmp/a.scl", "/tmp/B.PVLNQZLIB" };
    const juce::StringArray programThenLibrary { "/tmp/one.pvlnqzprog", "/tmp/two.pvlnqzlib" };
    const juce::StringArray preset { "/tmp/factory.PvlnQzPreset" };

    // A scale file alone is refused; a drop is accepted when any file is a library, program or
    // preset, and the extension check ignores case, as B.PVLNQZLIB and .PvlnQzPreset show.
    EXPECT_FALSE (pane->isInterestedInFileDrag (scala));
    EXPECT_TRUE (pane->isInterestedInFileDrag (scalaAndLibrary));
    EXPECT_TRUE (pane->isInterestedInFileDrag (preset));

    pane->filesDropped (scalaAndLibrary, 10, 10);
    pane->filesDropped (programThenLibrary, 10, 10);
    pane->filesDropped (preset, 10, 10);
    pane->filesDropped (scala, 10, 10);
    // Each drop hands on only its first usable file, tagged by kind: from programThenLibrary only
    // the program goes through, and the scale-only drop adds nothing, giving three calls in all.
    EXPECT_EQ (link.calls, juce::StringArray ({ "library B.PVLNQZLIB", "program one.pvlnqzprog", "preset factory.PvlnQzPreset" }));

    // Nothing while a modal dialog is open.
    ui::ModalDialogState::getInstance()->setModalDialogOpen (true);
    // While a modal dialog is open, files are neither accepted nor handed on, so the call count
    // stays at three.
    EXPECT_FALSE (pane->isInterestedInFileDrag (scalaAndLibrary));
    pane->filesDropped (scalaAndLibrary, 10, 10);
    ui::ModalDialogState::getInstance()->setModalDialogOpen (false);
    EXPECT_EQ (link.calls.size(), 3);
}

TEST_F (ProgramPane, PassesCommandsOnToTheApplication)
{
    CommandTarget application;
    link.commandManager.setFirstCommandTarget (&application);
    // The pane's next command target is the command manager's first target, and the pane adds no
    // commands of its own.
    EXPECT_EQ (pane->getNextCommandTarget(), &application);
    juce::Array<juce::CommandID> commands;
    pane->getAllCommands (commands);
    EXPECT_TRUE (commands.isEmpty());
    // Cleared before the local target goes out of scope, so the manager holds no pointer to it.
    link.commandManager.setFirstCommandTarget (nullptr);
}

TEST_F (ProgramPane, RowsFollowTheRowHeightPreferenceWithinTheOfferedHeights)
{
    struct Case { int stored; int rowHeight; };
    // Stored heights are clamped to the range 20 to 40: 0 and -5 give 20 and 100000 gives 40,
    // while 25, 27, 30 and 40 are used unchanged, so a value between the offered steps is kept
    // rather than rounded.
    for (auto c : { Case { 30, 30 }, Case { 40, 40 }, Case { 27, 27 }, Case { 0, 20 }, Case { -5, 20 }, Case { 100000, 40 }, Case { 25, 25 } })
    {
        setRowHeightPreference (c.stored);
        // The table's row height, the name label and the tuning box in row 0 all follow the
        // preference.
        EXPECT_EQ (table().getRowHeight(), c.rowHeight) << c.stored;
        EXPECT_EQ (nameLabel (0).getHeight(), c.rowHeight) << c.stored;
        EXPECT_EQ (tuningBox (0).getHeight(), c.rowHeight) << c.stored;
    }
}

// At every offered row height, with the list fonts sized from it as the start-up sizes them, each
// row number is drawn whole in its 48-pixel column: as many separate figures as it has digits.
TEST_F (ProgramPane, RowNumbersAreWholeAtEveryRowHeight)
{
    const int width = table().getHeader().getColumnWidth (1);
    ASSERT_EQ (width, 48);
    for (const int rowHeight : { 20, 25, 30, 35, 40 })
    {
        setRowHeightPreference (rowHeight);
        // Sets the number font to 60 percent of the row height, truncated: 25 gives 15 and 35
        // gives 21.
        ui::FontLibrary::getInstance()->setFontHeight ("ProgramListNumber", (int) ((float) rowHeight * 0.6f));

        for (const int row : { 0, 9, 99, 499 })
        {
            SCOPED_TRACE ("row height " + std::to_string (rowHeight) + ", row " + std::to_string (row));
            // Drawn four times larger, so that neighbouring figures never touch.
            juce::Image cell (juce::Image::ARGB, width * 4, rowHeight * 4, true);
            juce::Graphics g (cell);
            g.addTransform (juce::AffineTransform::scale (4.0f));
            list().paintCell (g, row, 1, width, rowHeight, true);
            // Rows 0, 9, 99 and 499 show 1, 10, 100 and 500, so the expected run counts are 1, 2,
            // 3 and 3.
            EXPECT_EQ (qztest::countInkedRuns (cell, true), juce::String (row + 1).length());
        }
    }
    // Leaves the list at the tallest rows, 40 pixels, scrolled to the last row for the snapshot.
    table().scrollToEnsureRowIsOnscreen (499);
    ASSERT_TRUE (qztest::writeSnapshot (*pane, "ProgramPageTallestRows"));
}

TEST_F (ProgramPane, SnapshotOfThePageWithVariedPrograms)
{
    // A favourite past the 500 rows and another pointing at program 42 give the favourites pane
    // varied contents.
    library().favorites.programNumbers[1][5] = 600;
    library().favorites.programNumbers[0][2] = 42;
    click (2);
    click (4, juce::ModifierKeys::shiftModifier);
    // The data-change broadcast makes the views redraw the edited favourites.
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    settle();

    EXPECT_TRUE (qztest::writeSnapshot (*pane, "ProgramPage"));

    // During a move over row 8, and a copy (Alt) over row 10.
    const juce::DragAndDropTarget::SourceDetails details (draggedSelection(), &list(), overRow (8));
    // Entering over row 8 without Alt shows the move marker; the later Alt move to row 10 shows
    // the copy fill.
    table().itemDragEnter (details);
    EXPECT_TRUE (qztest::writeSnapshot (*pane, "ProgramPageMoveMarker"));
    {
        ScopedModifierKeys alt (juce::ModifierKeys::altModifier);
        table().itemDragMove ({ details.description, &list(), overRow (10) });
        EXPECT_TRUE (qztest::writeSnapshot (*pane, "ProgramPageCopyMarker"));
    }
    table().itemDragExit (details);

    // A favourite slot under a drag of program rows.
    auto* favourites = dynamic_cast<FavoriteEditComponent*> (pane->getRightPane().getViewport().getViewedComponent());
    ASSERT_NE (favourites, nullptr);
    auto& slot = favourites->getSlot (0, 3);
    // A favourite slot accepts a drag of program rows, which is the state its drop highlight is
    // captured in.
    ASSERT_TRUE (slot.isInterestedInDragSource (details));
    slot.itemDragEnter (details);
    EXPECT_TRUE (qztest::writeSnapshot (*pane, "ProgramPageFavouriteDrop"));
    slot.itemDragExit (details);
}
