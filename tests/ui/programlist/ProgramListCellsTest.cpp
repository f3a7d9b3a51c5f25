/*
 * Tests the cells of the program list table: the name label that renames a program, the combo box
 * that sets its tuning byte, the column layout, and how cells follow their rows while the table
 * scrolls. The fixture drives each cell by calling its mouse, key and selection handlers directly,
 * then waits on the message loop so that the label's later end of edit and the data broadcaster's
 * updates have landed before the library, the undo manager and the cells are read. Every change to
 * a program is expected as one undo step or none.
 */
#include "support/ProgramPaneHarness.h"

#include "data/parameters/ParameterText.h"
#include "ui/programlist/ProgramListView.h"

using namespace programpage;

namespace
{
class ProgramListCells : public ProgramPaneTest
{
protected:
    // Opens the name editor of a row by a double click, as the label receives it.
    juce::TextEditor* openNameEditor (int row)
    {
        auto& label = nameLabel (row);
        // The label's own double-click handler opens its text editor; the cast reaches the handler
        // through the Component base.
        static_cast<juce::Component&> (label).mouseDoubleClick (mouseEvent (label, { 20.0f, 10.0f }, {}, { 20.0f, 10.0f }, 2));
        return label.getCurrentTextEditor();
    }

    // What typing leaves in the editor. (Typed keys would reach the label as text changes,
    // which it takes as the end of the edit unless its window has the keyboard focus; on a
    // display shared by many test processes no window keeps that.)
    static void type (juce::TextEditor& editor, const juce::String& text)
    {
        editor.setText (text, false);
    }

    // Types the text into a row's name editor and ends the edit with the key; waits until the
    // label has taken the result.
    void renameWithKey (int row, const juce::String& text, int keyCode)
    {
        auto* editor = openNameEditor (row);
        ASSERT_NE (editor, nullptr);
        type (*editor, text);
        // Return keeps the text and Escape drops it; the label finishes the edit later, so the
        // wait below must see the edit end before the library is read.
        editor->keyPressed (juce::KeyPress (keyCode));
        auto& label = nameLabel (row);
        ASSERT_TRUE (pumpUntil ([&label] { return ! label.isBeingEdited(); }));
        settle();
    }

    // A choice in a row's list of tunings, delivered as the list delivers it when it closes.
    void chooseTuning (int row, const juce::String& entry)
    {
        auto& box = tuningBox (row);
        // The box sees its list open and close before the choice arrives, and the id is the
        // entry's index in the view's list plus one.
        box.showPopup();
        box.hidePopup();
        const int id = x40893_ui::ProgramListView::getTuningItemNames().indexOf (entry) + 1;
        ASSERT_GT (id, 0) << entry;
        // A synchronous notification and the flushed messages let the change reach the library and
        // the undo manager before settle() reads them.
        box.setSelectedId (id, juce::sendNotificationSync);
        flushMessages();
        settle();
    }

    // The tuning is one byte at a fixed offset in the program's binary data.
    int tuningByte (int row) { return library().getProgram (row).binary[x40893_data::ProgramData::tuningOffset]; }
};
} // namespace

TEST_F (ProgramListCells, RenamingKeepsTheCharactersTheInstrumentShowsAndTwelveOfThem)
{
    struct Case { const char* what; juce::String typed; juce::String stored; bool isStep; };
    // Underscores and characters the instrument cannot show are turned into spaces, then the name
    // is cut to twelve characters; a result that is all spaces or equal to the stored name makes
    // no step: "____________ABC" is cut to twelve underscores, all replaced, so nothing changes.
    const Case cases[] = {
        { "plain", "Warm Pad", "Warm Pad", true },
        { "underscore", "Bright_Pad", "Bright Pad", true },
        { "non-ASCII letters", juce::String::fromUTF8 ("Caf\xc3\xa9 \xe6\x97\xa5"), "Caf   ", true },
        { "too long", "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKL", true },
        { "every sign it shows", "!?#$%&'()*+,", "!?#$%&'()*+,", true },
        { "only underscores", "____", {}, false },
        { "only signs it cannot show", "[]{}~^", {}, false },
        { "kept part all replaced", "____________ABC", {}, false },
        { "the name it has", libraryProgramName (13), {}, false },
        { "the name it has, written differently", libraryProgramName (14).replaceCharacter (' ', '_'), {}, false },
    };

    // Each case renames its own row so no case sees another's result.
    const int rows[] = { 3, 4, 5, 6, 7, 8, 9, 12, 13, 14 };
    static_assert (std::size (rows) == std::size (cases));

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        const int row = rows[i];
        const auto before = library().getProgram (row);
        const int stepsBefore = undoManager().getUndoDescriptions().size();
        renameWithKey (row, c.typed, juce::KeyPress::returnKey);

        const auto name = library().getProgram (row).getProgramName();
        if (c.isStep)
        {
            // A stored name is padded with spaces to twelve characters.
            EXPECT_EQ (name, c.stored.paddedRight (' ', 12)) << c.what;
            EXPECT_EQ (undoManager().getUndoDescriptions().size(), stepsBefore + 1) << c.what;
            EXPECT_EQ (undoManager().getUndoDescription(), "PasteProgramName") << c.what;
        }
        else
        {
            // Comparing the whole program shows that a refused rename leaves every byte, not only
            // the name.
            EXPECT_EQ (library().getProgram (row), before) << c.what;
            EXPECT_EQ (undoManager().getUndoDescriptions().size(), stepsBefore) << c.what;
        }

        // The label shows what is stored.
        EXPECT_EQ (nameLabel (row).getText(), name) << c.what;
    }

    // Undo gives the whole program back.
    const auto renamed = library().getProgram (3);
    // Five of the cases make a step, so five undos take back every rename down to row 3's.
    ASSERT_TRUE (undoManager().undo() && undoManager().undo() && undoManager().undo() && undoManager().undo()
                 && undoManager().undo());
    settle();
    EXPECT_EQ (library().getProgram (3).getProgramName().trimEnd(), libraryProgramName (3));
    EXPECT_EQ (nameLabel (3).getText().trimEnd(), libraryProgramName (3));
    // The whole program differs from the renamed one, so undo restores more than the label's text.
    EXPECT_NE (library().getProgram (3), renamed);
}

TEST_F (ProgramListCells, EscapeAndALostFocusCancelTheRename)
{
    const auto before = library().getProgram (4);
    // Escape ends the edit without a rename, and the label goes back to the stored name.
    renameWithKey (4, "Discarded", juce::KeyPress::escapeKey);
    EXPECT_EQ (library().getProgram (4), before);
    EXPECT_EQ (nameLabel (4).getText().trimEnd(), libraryProgramName (4));

    auto* editor = openNameEditor (4);
    ASSERT_NE (editor, nullptr);
    type (*editor, "Lost");
    // A lost focus ends the edit the same way as Escape: no rename and no undo step.
    editor->focusLost (juce::Component::focusChangedByMouseClick);
    auto& label = nameLabel (4);
    ASSERT_TRUE (pumpUntil ([&label] { return ! label.isBeingEdited(); }));
    settle();
    EXPECT_EQ (library().getProgram (4), before);
    EXPECT_FALSE (undoManager().canUndo());
}

TEST_F (ProgramListCells, AnEditEndingWhileAnUndoRebuildsTheListRenamesNothing)
{
    renameWithKey (3, "First", juce::KeyPress::returnKey);
    ASSERT_EQ (library().getProgram (3).getProgramName().trimEnd(), "First");

    // A second edit is ended with Return, and before the label takes it the first rename is
    // undone and the list rebuilt.
    auto* editor = openNameEditor (3);
    ASSERT_NE (editor, nullptr);
    type (*editor, "Second");
    // Return is pressed but the label has not taken the text yet; the undo and the rebuild it
    // triggers happen before it does.
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (undoManager().undo());
    settle();

    EXPECT_FALSE (nameLabel (3).isBeingEdited());
    // Runs the message loop for a while so that any late end of the edit would land, then checks
    // it renamed nothing.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    settle();

    EXPECT_EQ (library().getProgram (3).getProgramName().trimEnd(), libraryProgramName (3));
    EXPECT_EQ (nameLabel (3).getText().trimEnd(), libraryProgramName (3));
    // Only the first rename's step exists, now undone; the late edit left no step of its own.
    EXPECT_TRUE (undoManager().canRedo());
    EXPECT_FALSE (undoManager().canUndo());
}

TEST_F (ProgramListCells, TheTuningChosenInTheListIsOneUndoableStep)
{
    // Row 5 starts at "User Scale 1" (128).
    ASSERT_EQ (tuningByte (5), 128);
    EXPECT_EQ (tuningBox (5).getText(), "User Scale 1");

    chooseTuning (5, "User Octave 6");
    // Bytes 128 to 139 map to ids 24 to 35, so "User Octave 6", id 35, is byte 35 + 104 = 139.
    EXPECT_EQ (tuningByte (5), 139); // "User Octave 6"
    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("PasteProgramTuning"));
    // The program's hash is recomputed from its 1024 bytes of binary data after the change.
    EXPECT_EQ (library().getProgram (5).hash, juce::MD5 (library().getProgram (5).binary, 1024).toHexString());
    EXPECT_EQ (tuningBox (5).getText(), "User Octave 6");

    chooseTuning (5, "ZR003");
    EXPECT_EQ (tuningByte (5), 22); // "ZR003"

    // The entry already shown: nothing.
    chooseTuning (5, "ZR003");
    // Choosing the entry the box already shows adds no step: the count stays at the two from the
    // earlier choices.
    EXPECT_EQ (undoManager().getUndoDescriptions().size(), 2);

    // "User Scale 1" is 128.
    chooseTuning (6, "User Scale 1");
    EXPECT_EQ (tuningByte (6), 128);

    // Three steps were made: row 5 to 139, row 5 to 22, and row 6 from 133 to 128; three undos
    // take all of them back.
    ASSERT_TRUE (undoManager().undo() && undoManager().undo() && undoManager().undo());
    settle();
    EXPECT_EQ (tuningByte (5), 128);
    EXPECT_EQ (tuningByte (6), 133);
    EXPECT_EQ (tuningBox (5).getText(), "User Scale 1");

    // One redo brings back only the first step, row 5 at 139.
    ASSERT_TRUE (undoManager().redo());
    settle();
    EXPECT_EQ (tuningByte (5), 139);
    EXPECT_EQ (tuningBox (5).getText(), "User Octave 6");
}

TEST_F (ProgramListCells, ASingleClickOnTheTuningSelectsTheRowADoubleClickOpensTheList)
{
    auto& box = tuningBox (8);
    const juce::Point<float> at (20.0f, 10.0f);
    // A single click selects the row and leaves the list shut; the box does not take keyboard
    // focus.
    box.mouseDown (mouseEvent (box, at, juce::ModifierKeys::leftButtonModifier, at));
    box.mouseUp (mouseEvent (box, at, {}, at));
    settle();

    EXPECT_EQ (selectedRows(), std::vector<int> { 8 });
    EXPECT_FALSE (box.isPopupActive());
    EXPECT_FALSE (box.getWantsKeyboardFocus());

    // Only a double click opens the list of tunings.
    box.mouseDoubleClick (mouseEvent (box, at, {}, at, 2));
    EXPECT_TRUE (box.isPopupActive());
    box.hidePopup();
    flushMessages();

    // The list is scrolled while a row's list of tunings is open: the table hands the box to
    // another row, and the choice reaches neither program.
    const int byteOfRow9 = tuningByte (9);
    juce::Component::SafePointer<ProgramListItemComboBox> other (&tuningBox (9));
    other->showPopup();
    other->hidePopup();
    // Rows are 25 pixels high, so this scrolls about 300 rows down and the table reuses the box
    // for another row, found in its row field.
    table().getViewport()->setViewPosition (0, 25 * 300);
    ASSERT_NE (other, nullptr);
    const int rowNow = other->row;
    ASSERT_NE (rowNow, 9);
    const int byteNow = tuningByte (rowNow);
    // Id 35 is "User Octave 6"; it is delivered while the box has changed rows, so neither row's
    // program changes and the box goes back to showing its new row's tuning.
    other->setSelectedId (35, juce::sendNotificationSync);
    settle();
    EXPECT_FALSE (undoManager().canUndo());
    EXPECT_EQ (tuningByte (rowNow), byteNow);
    EXPECT_EQ (tuningByte (9), byteOfRow9);
    EXPECT_EQ (other->getSelectedId(), x40893_ui::ProgramListView::tuningItemIdForByte (byteNow));
}

TEST_F (ProgramListCells, TuningBytesAndListEntriesCorrespond)
{
    using View = x40893_ui::ProgramListView;
    const auto& names = View::getTuningItemNames();
    ASSERT_EQ (names.size(), 35);
    EXPECT_EQ (names[0], "Equal Tempered");
    EXPECT_EQ (names[22], "ZR003");
    EXPECT_EQ (names[23], "User Scale 1");
    EXPECT_EQ (names[34], "User Octave 6");

    struct Case { int byte; int id; };
    // Bytes 0 to 22 give ids 1 to 23 (id = byte + 1), bytes 128 to 139 give ids 24 to 35 (id =
    // byte - 104), and each id maps back to its byte.
    for (auto c : { Case { 0, 1 }, Case { 22, 23 }, Case { 128, 24 }, Case { 133, 29 }, Case { 134, 30 }, Case { 139, 35 } })
    {
        EXPECT_EQ (View::tuningItemIdForByte (c.byte), c.id) << c.byte;
        EXPECT_EQ (View::tuningByteForItemId (c.id), c.byte) << c.id;
    }

    // A byte without an entry shows "Equal Tempered" and changes nothing.
    for (int byte : { 23, 127, 140, 255 })
        EXPECT_EQ (View::tuningItemIdForByte (byte), 1) << byte;

    // A byte with no entry is written straight into the library's program to check that showing it
    // changes nothing.
    x40893_data::ProgramData odd = library().getProgram (40);
    setTuningByte (odd, 200);
    library().programs[40] = odd;
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    settle();
    // The box shows "Equal Tempered" for the unknown byte 200 but the stored byte stays 200.
    EXPECT_EQ (tuningBox (40).getText(), "Equal Tempered");
    EXPECT_EQ (tuningByte (40), 200);
}

TEST_F (ProgramListCells, ColumnsAndTextsComeFromTheViewAndTheTables)
{
    auto& header = table().getHeader();
    ASSERT_EQ (header.getNumColumns (true), 7);
    const juce::StringArray titles { "", "Name", "Voice Mode", "VCO1 Wave", "VCO2 Wave", "Multi Type", "Tuning" };
    const int widths[] = { 48, 180, 120, 80, 80, 120, 200 };

    // Column ids start at 1, so id minus one indexes the titles and widths arrays.
    for (int id = 1; id <= 7; ++id)
    {
        EXPECT_EQ (header.getColumnName (id), titles[id - 1]);
        EXPECT_EQ (header.getColumnWidth (id), widths[id - 1]);
    }

    EXPECT_EQ (table().getRowHeight(), 25);
    EXPECT_EQ (table().getHeaderHeight(), 28);
    EXPECT_EQ (table().getNumRows(), 500);

    // The parameter texts are the tables' texts of the program's fields.
    const auto& program = library().getProgram (7);
    // For these field indices the view's text must match the parameter table's text for the same
    // field.
    for (int index : { 3, 4, 10, 16 })
        EXPECT_EQ (x40893_ui::ProgramListView::programParameterText (program.binary, 1, index),
                   parameterText (program, ParameterId { 1, (int16_t) index })) << index;
    EXPECT_TRUE (x40893_ui::ProgramListView::programParameterText (program.binary, 1, 3).isNotEmpty());
    EXPECT_TRUE (x40893_ui::ProgramListView::programParameterText (program.binary, 5, 0).isEmpty());
}

TEST_F (ProgramListCells, ScrollingThroughTheListShowsEachRowsProgramAndEditsNothing)
{
    // Rows 0, 37, 74 and so on up to 481: each row's label and box must carry that row's program,
    // and each snapshot of the table makes the cells paint.
    for (int row = 0; row < 500; row += 37)
    {
        EXPECT_EQ (nameLabel (row).getText().trimEnd(), libraryProgramName (row)) << row;
        EXPECT_EQ (nameLabel (row).row, row);
        EXPECT_EQ (tuningBox (row).getSelectedId(),
                   x40893_ui::ProgramListView::tuningItemIdForByte (tuningByte (row))) << row;
        auto image = table().createComponentSnapshot (table().getLocalBounds());
        EXPECT_TRUE (image.isValid());
    }

    // Neither reading cells nor painting them made an undo step.
    EXPECT_FALSE (undoManager().canUndo());
}
