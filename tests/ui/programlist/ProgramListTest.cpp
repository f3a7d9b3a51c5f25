/*
 * Drives the program list's drag-and-drop through the shared pane harness by calling drop with a
 * drag description and a point, then checks program order, favourites, selection, the current
 * program and the undo history. Moves are recorded as DragInsert and renumber the favourites. Alt
 * copies (DragCopy) overwrite rows in place. Preset drops (DragCopyPreset) copy programs out of
 * installed presets. Byte snapshots of the whole library show that undo and redo restore it
 * exactly and that refused drops change nothing. Further tests cover the drop marker painted while
 * a drag hovers, and how a press, a tab change or an outside selection affect the selection.
 */
#include "support/ProgramPaneHarness.h"

#include "data/tuning/TuningGlobals.h"
#include "ui/widgets/DragDescription.h"
#include "ui/widgets/PresetDataDragItem.h"

using namespace programpage;

namespace
{
using ProgramList = ProgramPaneTest;

// Maps program indices to the names the harness gives those programs before any drop, keeping the
// order given, so an expected row order can be written as the indices the rows held at the start;
// for example { 6, 0 } reads as program 6's name, then program 0's.
std::vector<juce::String> originalNames (std::initializer_list<int> programs)
{
    std::vector<juce::String> names;
    for (auto p : programs)
        names.push_back (libraryProgramName (p));
    return names;
}

// Serialises every program's binary, programmer and hash, followed by all favourite slots, into
// one block; comparing two such blocks shows whether anything in the library or the favourites
// changed, which lets undo and redo be checked for exact restoration.
juce::MemoryBlock libraryBytes()
{
    juce::MemoryOutputStream out;
    for (const auto& program : library().programs)
    {
        out.write (program.binary, sizeof (program.binary));
        out.writeString (program.information.programmer);
        out.writeString (program.hash);
    }
    for (auto v : favorites())
        out.writeInt (v);
    return out.getMemoryBlock();
}
} // namespace

TEST_F (ProgramList, DraggingRowSixToTheTopIsOneStepThatTheFavouritesFollow)
{
    // Slot [1][7] points past the 500 rows and slot [1][6] at program 40, outside rows 0 to 6 that
    // the move shifts; both must come through unchanged, as the last two expected favourites show.
    library().favorites.programNumbers[1][7] = 600; // an empty favourite
    library().favorites.programNumbers[1][6] = 40;
    const auto before = libraryBytes();

    click (6);
    settle();
    EXPECT_EQ (selection().getSelectedPrograms(), std::vector<int> { 6 });

    // Without a second argument overRow aims at row 0 itself, so the single dragged program is
    // inserted before it and rows 0 to 5 each move down by one.
    drop (draggedSelection(), overRow (0));

    // The whole move, program order and favourite renumbering together, is a single undo step.
    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("DragInsert"));
    EXPECT_EQ (programNames (0, 8), originalNames ({ 6, 0, 1, 2, 3, 4, 5, 7 }));
    // The favourite of program 6 follows it to row 0; those of 0 to 5 move one down.
    EXPECT_EQ (favorites(), (std::vector<int> { 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12, 13, 40, 600 }));
    // The moved program is selected where it stands and is the current program.
    EXPECT_EQ (selectedRows(), std::vector<int> { 0 });
    // The shared selection is renumbered to the row the program now occupies rather than keeping
    // index 6.
    EXPECT_EQ (selection().getSelectedPrograms(), std::vector<int> { 0 });
    EXPECT_EQ (currentProgram().source, x40893_data::CurrentProgramData::LibraryProgram);
    EXPECT_EQ (currentProgram().programIndex, 0);
    EXPECT_EQ (nameLabel (0).getText().trimEnd(), libraryProgramName (6));

    // Kept so that redo can be checked to reproduce the moved state byte for byte.
    const auto after = libraryBytes();
    // One undo must give back both the program order and the favourites, since both are part of
    // libraryBytes.
    ASSERT_TRUE (undoManager().undo());
    settle();
    EXPECT_EQ (libraryBytes(), before);
    EXPECT_EQ (nameLabel (0).getText().trimEnd(), libraryProgramName (0));

    ASSERT_TRUE (undoManager().redo());
    settle();
    EXPECT_EQ (libraryBytes(), after);
}

TEST_F (ProgramList, MovingSeveralRowsBelowTheLastRowPutsThemAtTheEnd)
{
    click (2);
    // Command-click adds row 4 without dropping row 2, giving a two-row selection with a gap.
    click (4, juce::ModifierKeys::commandModifier);
    settle();
    EXPECT_EQ (selection().getSelectedPrograms(), (std::vector<int> { 2, 4 }));

    // With the second argument true the drop lands behind row 499, so the rows are inserted at
    // index 500, one past the last row.
    drop (draggedSelection(), overRow (499, true));

    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("DragInsert"));
    // Removing rows 2 and 4 shifts programs 498 and 499 up by two to rows 496 and 497, and the
    // moved pair follows them in its original order at rows 498 and 499.
    EXPECT_EQ (programNames (496, 4), originalNames ({ 498, 499, 2, 4 }));
    // Near the top the gaps close: rows 2 to 4 now hold what were programs 3, 5 and 6.
    EXPECT_EQ (programNames (2, 3), originalNames ({ 3, 5, 6 }));
    EXPECT_EQ (selectedRows(), (std::vector<int> { 498, 499 }));
    // Two programs selected: none is current.
    EXPECT_EQ (currentProgram().source, x40893_data::CurrentProgramData::NoProgram);
}

TEST_F (ProgramList, AltCopiesRowsOntoTheHoveredRowAndLeavesTheFavourites)
{
    // Slot [0][0] points at program 12, a row the copy overwrites, so the later check shows
    // copying leaves favourites alone.
    library().favorites.programNumbers[0][0] = 12;
    click (10);
    click (11, juce::ModifierKeys::shiftModifier);
    settle();

    {
        ScopedModifierKeys alt (juce::ModifierKeys::altModifier);
        // Alt at drop time turns the move into a copy that overwrites rows starting at the hovered
        // row 11, so rows 11 and 12 take programs 10 and 11 while no other row shifts.
        drop (draggedSelection(), overRow (11));
    }

    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("DragCopy"));
    // Overlapping blocks copy the programs as they were before the drop.
    EXPECT_EQ (programNames (10, 4), originalNames ({ 10, 10, 11, 13 }));
    EXPECT_EQ (favorites()[0], 12);
    // The selection moves to the rows that were written.
    EXPECT_EQ (selectedRows(), (std::vector<int> { 11, 12 }));

    // Near the end the block moves up so that it ends on the last row.
    {
        ScopedModifierKeys alt (juce::ModifierKeys::altModifier);
        // A hand-built description of rows 1 to 3; starting at row 499 the block would end at row
        // 501, so it is moved to start at row 497.
        drop (ui::makeDragDescription ("ProgramListDragItem", { 1, 2, 3 }), overRow (499));
    }
    EXPECT_EQ (programNames (497, 3), originalNames ({ 1, 2, 3 }));
    EXPECT_EQ (selectedRows(), (std::vector<int> { 497, 498, 499 }));

    // Each Alt drop is its own undo step, so two undos are needed to restore both ranges.
    ASSERT_TRUE (undoManager().undo());
    ASSERT_TRUE (undoManager().undo());
    settle();
    EXPECT_EQ (programNames (10, 4), originalNames ({ 10, 11, 12, 13 }));
    EXPECT_EQ (programNames (497, 3), originalNames ({ 497, 498, 499 }));
}

TEST_F (ProgramList, DroppedPresetProgramsComeFromThePresetTheyWereDraggedFrom)
{
    // Seventy presets make preset index 69 exist; the harness names their programs
    // P<preset>-<program>.
    installPresets (70);

    // The 70th preset, index 69: a 6-bit preset field would have read preset 5.
    ui::PresetDataDragItem item;
    // Programs keep the order they were added in and may come from different presets; they are
    // copied in that order onto consecutive rows.
    item.addProgram (69, 3);
    item.addProgram (69, 4);
    item.addProgram (0, 7);
    drop (item.toVar(), overRow (20));

    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("DragCopyPreset"));
    EXPECT_EQ (programNames (20, 3), (std::vector<juce::String> { "P69-3", "P69-4", "P0-7" }));
    // The copied row must equal the preset's program in full, not just by name.
    EXPECT_EQ (library().getProgram (20), x40893_data::DataCenter::getInstance()->presetLibrary.getPresetData (69).getProgram (3));
    EXPECT_EQ (selectedRows(), (std::vector<int> { 20, 21, 22 }));

    // Onto the last row only the first program fits.
    drop (item.toVar(), overRow (499));
    // A three-program block copied onto row 499 has room for one row, so only P69-3 is written and
    // row 498 keeps its program; unlike the Alt copy of rows, this block is not moved up.
    EXPECT_EQ (programNames (498, 2), (std::vector<juce::String> { libraryProgramName (498), "P69-3" }));

    ASSERT_TRUE (undoManager().undo());
    ASSERT_TRUE (undoManager().undo());
    EXPECT_EQ (programNames (20, 3), originalNames ({ 20, 21, 22 }));
    EXPECT_EQ (programNames (499, 1), originalNames ({ 499 }));
}

TEST_F (ProgramList, PresetProgramsThatAreNotInstalledOverwriteNothing)
{
    // Only presets 0 and 1 exist, so preset 5 is missing and program 600 of preset 1 is out of
    // range; only the third id names a real program.
    installPresets (2);
    drop (ui::makeDragDescription ("PresetDataDragItem", { ui::PresetDataDragItem::makeId (5, 0),
                                                           ui::PresetDataDragItem::makeId (1, 600),
                                                           ui::PresetDataDragItem::makeId (1, 2) }),
          overRow (30));

    // The unusable ids still take their rows: rows 30 and 31 keep their programs and the valid
    // program lands on row 32, not row 30, and the drop still counts as an undo step because one
    // row changed.
    EXPECT_EQ (programNames (30, 3), (std::vector<juce::String> { libraryProgramName (30), libraryProgramName (31), "P1-2" }));
    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("DragCopyPreset"));
}

TEST_F (ProgramList, DropsBesideTheRowsOrOfOtherKindsChangeNothing)
{
    click (6);
    settle();
    const auto before = libraryBytes();
    const auto description = draggedSelection();

    // Over the header, with the list scrolled down: no row is under the pointer.
    table().getViewport()->setViewPosition (0, 2000);
    drop (description, { 100, 10 });
    {
        ScopedModifierKeys alt (juce::ModifierKeys::altModifier);
        drop (description, { 100, 10 });
    }
    drop (ui::makeDragDescription ("PresetDataDragItem", { 0 }), { 100, 10 });

    // Left of the list and at its right edge.
    drop (description, { -4, 100 });
    // An x equal to the width lies one pixel past the right edge, outside the list.
    drop (description, { table().getWidth(), 100 });

    EXPECT_EQ (libraryBytes(), before);
    // Refused drops push nothing onto the undo stack, not even an empty step.
    EXPECT_FALSE (undoManager().canUndo());

    // Descriptions of other kinds are refused before they can be dropped.
    const juce::DragAndDropTarget::SourceDetails favourite (juce::Array<juce::var> { "FavoriteDataDragItem", 0, 1 }, nullptr, { 100, 100 });
    // Type names are compared case-sensitively, so a lower-case program drag type is refused.
    const juce::DragAndDropTarget::SourceDetails wrongCase (ui::makeDragDescription ("programlistdragitem", { 1 }), nullptr, { 100, 100 });
    EXPECT_FALSE (table().isInterestedInDragSource (favourite));
    EXPECT_FALSE (table().isInterestedInDragSource (wrongCase));
}

TEST_F (ProgramList, HandMadeRowListsCannotDuplicateOrLosePrograms)
{
    const auto before = programNames (0, 500);
    // The hand-written description names row 7 twice and rows 900 and -2, which do not exist; the
    // list keeps each valid row once and inserts them in ascending order before row 1.
    drop (ui::makeDragDescription ("ProgramListDragItem", { 7, 7, 3, 900, -2 }), overRow (1));

    // Rows 3 and 7 moved once each; nothing was lost.
    EXPECT_EQ (programNames (0, 4), originalNames ({ 0, 3, 7, 1 }));
    auto after = programNames (0, 500);
    // Sorting both name lists checks that the result is a reordering of the original 500 names,
    // with nothing duplicated and nothing lost.
    std::sort (after.begin(), after.end());
    auto expected = before;
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (after, expected);
}

TEST_F (ProgramList, ThePressOnASelectedRowKeepsTheSelectionForTheDrag)
{
    click (3);
    click (5, juce::ModifierKeys::shiftModifier);
    settle();
    ASSERT_EQ (selectedRows(), (std::vector<int> { 3, 4, 5 }));

    // Pressing on a selected row leaves the selection for the drag ...
    auto& label = nameLabel (4);
    const juce::Point<float> at (20.0f, 10.0f);
    // A plain left-button press on row 4, already inside the selection, must not collapse the
    // selection to one row, because the press may start a drag.
    label.mouseDown (mouseEvent (label, at, juce::ModifierKeys::leftButtonModifier, at));
    EXPECT_EQ (selectedRows(), (std::vector<int> { 3, 4, 5 }));
    // The drag description built from the selection still names all three rows.
    EXPECT_EQ (ui::makeDragDescription ("ProgramListDragItem", { 3, 4, 5 }), draggedSelection());

    // ... and a release that ends a drag leaves it too ...
    label.mouseUp (mouseEvent (label, { 20.0f, 60.0f }, {}, at, 1, true));
    EXPECT_EQ (selectedRows(), (std::vector<int> { 3, 4, 5 }));

    // ... while a click selects that row alone, and the current program follows.
    click (4);
    settle();
    EXPECT_EQ (selectedRows(), std::vector<int> { 4 });
    EXPECT_EQ (selection().getSelectedPrograms(), std::vector<int> { 4 });
    EXPECT_EQ (currentProgram().programIndex, 4);
    // Selecting a single program sends that program's data to the transmitter.
    ASSERT_FALSE (environment.transmitter.programs.empty());
    EXPECT_EQ (environment.transmitter.programs.back(), library().getProgram (4));
}

TEST_F (ProgramList, TakesOverASelectionPublishedElsewhereWithoutPublishingIt)
{
    click (8);
    settle();

    // The preset window empties the selection.
    selection().setSelectedPrograms ({});
    settle();
    EXPECT_TRUE (selectedRows().empty());

    // The list mirrors a two-program selection set on the shared selection, and the check that
    // follows shows the list writes no change of its own back to it.
    selection().setSelectedPrograms ({ 2, 9 });
    settle();
    EXPECT_EQ (selectedRows(), (std::vector<int> { 2, 9 }));
    EXPECT_EQ (selection().getSelectedPrograms(), (std::vector<int> { 2, 9 }));
}

TEST_F (ProgramList, ComingBackToTheProgramTabClearsTheTuningPageAndAnnouncesTheProgram)
{
    juce::TabbedButtonBar tabs (juce::TabbedButtonBar::TabsAtTop);
    tabs.addTab ("PROGRAM", juce::Colours::black, 0);
    tabs.addTab ("MICROTUNING", juce::Colours::black, 1);
    // The pane reports the program list as the tab bar's listener, which reacts when the current
    // tab changes.
    tabs.addChangeListener (pane->getTabBarListener());

    click (7);
    settle();
    tabs.setCurrentTabIndex (1);
    tabs.dispatchPendingMessages();
    // Marks the tuning page active and clears the transmitter, so the return to the program tab
    // can be seen to reset the flag and send exactly one program.
    tuningPageActive = 1;
    environment.transmitter.programs.clear();

    tabs.setCurrentTabIndex (0);
    tabs.dispatchPendingMessages();
    settle();

    EXPECT_EQ (tuningPageActive, 0);
    EXPECT_EQ (selection().getSelectedPrograms(), std::vector<int> { 7 });
    ASSERT_EQ (environment.transmitter.programs.size(), 1u);
    EXPECT_EQ (environment.transmitter.programs[0], library().getProgram (7));

    tabs.removeChangeListener (pane->getTabBarListener());
}

TEST_F (ProgramList, TheDropMarkerFollowsTheAltKey)
{
    click (6);
    settle();
    const juce::DragAndDropTarget::SourceDetails details (draggedSelection(), &list(), overRow (3));
    // Entering with the dragged selection over row 3 makes row 3 the hover target that the row
    // painter marks.
    table().itemDragEnter (details);

    // Row 3 as the list paints it.
    auto rowPixel = [this] (int x, int y)
    {
        // Paints only row 3's background into a transparent 400 by 25 image; each call repaints,
        // so the marker reflects the modifier keys held at that moment.
        juce::Image image (juce::Image::ARGB, 400, 25, true);
        juce::Graphics g (image);
        list().paintRowBackground (g, 3, 400, 25, false);
        return image.getPixelAt (x, y);
    };

    EXPECT_EQ (rowPixel (200, 0), list().insertMarkerColour);   // a bar at the top of row 3
    EXPECT_EQ (rowPixel (200, 12).getAlpha(), 0);               // and nothing below it

    {
        ScopedModifierKeys alt (juce::ModifierKeys::altModifier);
        const auto fill = rowPixel (200, 12);
        // With Alt held the whole row is filled with the copy colour; a tolerance of 2 allows for
        // rounding when a translucent colour is drawn into the image.
        EXPECT_NEAR (fill.getAlpha(), list().copyTargetColour.getAlpha(), 2);
        EXPECT_NEAR (fill.getRed(), list().copyTargetColour.getRed(), 2);
    }

    table().itemDragExit (details);
    // After the drag leaves, the row paints no marker.
    EXPECT_EQ (rowPixel (200, 0).getAlpha(), 0);
}
