/*
 * Tests the favourites editor in the program pane's right side: the text and grid place of each
 * slot, how drops of program rows and of other slots change the library's favourite numbers
 * through the undo manager, and how renames and data changes reach the slots. The Favorites
 * fixture finds the editor through the right pane's viewport and fakes drops by calling a slot's
 * drag-and-drop methods in the framework's order. settle() follows each change so that queued
 * updates reach the slots before they are read. The last test builds its own right pane to check
 * its viewport and its listener on the page model.
 */
#include "support/GlyphRecorder.h"
#include "support/ProgramPaneHarness.h"
#include "support/Snapshot.h"

#include "data/actions/SetProgramNameAction.h"
#include "ui/favorites/FavoriteDragItem.h"
#include "ui/favorites/FavoriteEditComponent.h"
#include "ui/favorites/RightPaneComponent.h"
#include "ui/widgets/DragDescription.h"
#include "ui/ModalLoopDriver.h"

using namespace programpage;

namespace
{
class Favorites : public ProgramPaneTest
{
protected:
    // Throws instead of returning null, so a test whose right pane shows some other component
    // fails at once rather than dereferencing a null editor.
    FavoriteEditComponent& editor()
    {
        auto* e = dynamic_cast<FavoriteEditComponent*> (pane->getRightPane().getViewport().getViewedComponent());
        if (e == nullptr)
            throw std::runtime_error ("no favourites editor");
        return *e;
    }

    FavoriteDisplayComponent& slot (int bank, int position) { return editor().getSlot (bank, position); }

    static juce::DragAndDropTarget::SourceDetails details (const juce::var& description)
    {
        // No source component and a fixed point inside the slot: the slots judge a drop by its
        // description alone.
        return { description, nullptr, { 10, 10 } };
    }

    static juce::var favouriteDrag (int bank, int position) { return x40893_ui::makeFavoriteDragDescription (bank, position); }

    // A drop as the framework makes it: enter, then drop.
    void dropOn (FavoriteDisplayComponent& target, const juce::var& description)
    {
        // The same details go to all three calls, so the slot sees one consistent drag; the
        // drag-over flag must be set by enter and cleared by the drop before settle() lets the
        // editor rebuild.
        const auto d = details (description);
        ASSERT_TRUE (target.isInterestedInDragSource (d));
        target.itemDragEnter (d);
        EXPECT_TRUE (target.isDragOverSlot());
        target.itemDropped (d);
        EXPECT_FALSE (target.isDragOverSlot());
        settle();
    }
};
} // namespace

TEST_F (Favorites, SlotsShowNumberAndNameAndSitInTheirGrid)
{
    // The number text is the program number plus one, padded to three digits: slot (1, 7) starts
    // at program 8 + 7 = 15 and so reads "016".
    EXPECT_EQ (slot (0, 0).getNumberText(), "001");
    EXPECT_EQ (slot (0, 0).getNameText(), library().getProgram (0).getProgramName());
    EXPECT_EQ (slot (1, 7).getNumberText(), "016");
    EXPECT_EQ (slot (1, 2).getName(), "Favorite 1:2");

    // Slots step 99 pixels across and 48 down from (79, 22): slot (0, 7) sits at 79 + 7 * 99 = 772
    // and slot (1, 3) at 79 + 3 * 99 = 376, y 22 + 48 = 70.
    EXPECT_EQ (editor().getBounds(), juce::Rectangle<int> (0, 0, 1100, 200));
    EXPECT_EQ (slot (0, 0).getBounds(), juce::Rectangle<int> (79, 22, 84, 40));
    EXPECT_EQ (slot (0, 7).getBounds(), juce::Rectangle<int> (772, 22, 84, 40));
    EXPECT_EQ (slot (1, 3).getBounds(), juce::Rectangle<int> (376, 70, 84, 40));

    // The slot's component name "Favorite <bank>:<position>" is how it is found among the editor's
    // descendants.
    EXPECT_NE (qztest::findDescendant (editor(), "Favorite 0:0"), nullptr);
    juce::StringArray labels;
    // Only direct children are checked, so the labels must be placed on the editor itself, in this
    // order.
    for (auto* child : editor().getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            labels.add (label->getText());
    EXPECT_EQ (labels, juce::StringArray ({ "1 - 8", "9 - 16", "FAVORITES" }));
}

TEST_F (Favorites, ProgramRowsSetTheSlotToTheFirstProgram)
{
    // Only the first of the dragged rows is used: program 4 lands in the slot and reads "005";
    // rows 7 and 10 are dropped.
    dropOn (slot (0, 5), ui::makeDragDescription ("ProgramListDragItem", { 4, 7, 10 }));

    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("SetFavoriteData"));
    EXPECT_EQ (library().favorites.programNumbers[0][5], 4);
    EXPECT_EQ (slot (0, 5).getNumberText(), "005");
    EXPECT_EQ (slot (0, 5).getNameText(), library().getProgram (4).getProgramName());

    // Undo brings back the slot's starting program, 5, which is shown as "006".
    ASSERT_TRUE (undoManager().undo());
    settle();
    EXPECT_EQ (library().favorites.programNumbers[0][5], 5);
    EXPECT_EQ (slot (0, 5).getNumberText(), "006");
}

TEST_F (Favorites, ASwapIsOneStepAndAnAltDropCopies)
{
    // Slot (1, 2) starts at program 10 and slot (0, 5) at program 5; a plain drop exchanges them
    // in a single undo step.
    dropOn (slot (0, 5), favouriteDrag (1, 2));
    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("SwapFavoriteData"));
    EXPECT_EQ (library().favorites.programNumbers[0][5], 10);
    EXPECT_EQ (library().favorites.programNumbers[1][2], 5);
    EXPECT_EQ (slot (1, 2).getNumberText(), "006");

    ASSERT_TRUE (undoManager().undo());
    settle();
    // After one undo every slot holds bank * 8 + position again and no step is left, so the swap
    // was recorded as one action.
    EXPECT_EQ (favorites(), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }));
    EXPECT_FALSE (undoManager().canUndo());

    {
        // The modifier is held only for the drop inside this scope; with Alt the source's program
        // is copied and the source slot keeps it.
        ScopedModifierKeys alt (juce::ModifierKeys::altModifier);
        dropOn (slot (0, 5), favouriteDrag (1, 2));
    }
    EXPECT_EQ (undoManager().getUndoDescription(), "CopyFavoriteData");
    EXPECT_EQ (library().favorites.programNumbers[0][5], 10);
    EXPECT_EQ (library().favorites.programNumbers[1][2], 10);
}

TEST_F (Favorites, EmptyFavouritesShowDashesAndSwapLikeAnyOther)
{
    // Two numbers that name no program in the library; the broadcast and settle() make the slots
    // read them again.
    library().favorites.programNumbers[1][0] = 500;
    library().favorites.programNumbers[1][1] = 0xFFFF;
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    settle();

    EXPECT_EQ (slot (1, 0).getNumberText(), "---");
    EXPECT_EQ (slot (1, 0).getNameText(), "------");
    EXPECT_EQ (slot (1, 1).getNumberText(), "---");

    // An empty favourite moves like any other: its number goes to slot (0, 3) unchanged and that
    // slot's program 3 goes back to slot (1, 0).
    dropOn (slot (0, 3), favouriteDrag (1, 0));
    EXPECT_EQ (library().favorites.programNumbers[0][3], 500);
    EXPECT_EQ (library().favorites.programNumbers[1][0], 3);
    EXPECT_EQ (slot (0, 3).getNameText(), "------");
}

TEST_F (Favorites, RefusesItselfAndDescriptionsThatNameNoSlotOrProgram)
{
    struct Case { const char* what; juce::var description; };
    // Each description is refused at isInterestedInDragSource: the slot itself, bank 2 or position
    // -1, the type name in another case, numbers given as strings, a fourth element, and drags of
    // preset programs.
    const Case refused[] = {
        { "itself", favouriteDrag (0, 2) },
        { "a bank that does not exist", juce::Array<juce::var> { "FavoriteDataDragItem", 2, 0 } },
        { "a position that does not exist", juce::Array<juce::var> { "FavoriteDataDragItem", 0, -1 } },
        { "the name in other case", juce::Array<juce::var> { "favoritedatadragitem", 1, 0 } },
        { "numbers as text", juce::Array<juce::var> { "FavoriteDataDragItem", "1", "0" } },
        { "four elements", juce::Array<juce::var> { "FavoriteDataDragItem", 1, 0, 0 } },
        { "preset programs", ui::makeDragDescription ("PresetDataDragItem", { 1 }) },
    };

    for (const auto& c : refused)
        EXPECT_FALSE (slot (0, 2).isInterestedInDragSource (details (c.description))) << c.what;

    // Accepted program rows that name no library program change nothing.
    for (const auto& rows : { std::vector<int> {}, std::vector<int> { 700 }, std::vector<int> { -3, 4 } })
    {
        const auto description = ui::makeDragDescription ("ProgramListDragItem", rows);
        ASSERT_TRUE (slot (0, 2).isInterestedInDragSource (details (description)));
        slot (0, 2).itemDropped (details (description));
    }
    settle();
    // Slot (0, 2) still holds its starting program and no undo step was made by any of the drops
    // above.
    EXPECT_EQ (library().favorites.programNumbers[0][2], 2);
    EXPECT_FALSE (undoManager().canUndo());
}

// A cut name may read as another program's: the widest names of twelve characters are drawn
// whole inside the slot, narrowed or made smaller, in each typeface that stands in for the one
// the application asks for; a short name keeps the font.
TEST_F (Favorites, NamesAreDrawnWholeInTheStandInTypefaces)
{
    // Only the installed typefaces of the two are tested; the test needs at least one of them.
    const auto installed = juce::Font::findAllTypefaceNames();
    juce::StringArray typefaces;
    for (auto name : { "IPAexGothic", "DejaVu Sans" })
        if (installed.contains (name))
            typefaces.add (name);
    ASSERT_FALSE (typefaces.isEmpty());

    // Slot (0, i) shows program i.
    const juce::StringArray names { "WWWWWWWWWWWW", "Hollow Chord", "MMMMMMMMMMMM", "Brass 1" };
    for (int i = 0; i < names.size(); ++i)
        library().getProgram (i).setProgramName (names[i]);
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    settle();

    for (const auto& typeface : typefaces)
    {
        // The fonts as the start-up registers them in that typeface.
        delete ui::FontLibrary::getInstance();
        ui::FontLibrary::getInstance()->setDefaultFontName (typeface);
        registerPageFonts();
        const auto registered = ui::FontLibrary::getInstance()->getFont ("FavoriteDisplayName");

        for (int i = 0; i < names.size(); ++i)
        {
            SCOPED_TRACE ((typeface + ": " + names[i]).toStdString());
            auto& shown = slot (0, i);
            ASSERT_EQ (shown.getNameText().trim(), names[i]);

            // A transparent image exactly the slot's size: the glyph recorder notes each glyph the
            // slot paints, with its font and origin.
            juce::Image image (juce::Image::ARGB, shown.getWidth(), shown.getHeight(), true);
            qztest::GlyphRecorder recorder (image);
            {
                juce::Graphics g (recorder);
                shown.paintEntireComponent (g, false);
            }

            // The name is drawn last, after the number.
            const auto expected = qztest::GlyphRecorder::glyphsOf (registered, names[i]);
            // Fewer glyphs than the name needs means the name was not drawn whole; that typeface
            // and name fail and the loop goes on.
            if (recorder.glyphs.size() < expected.size())
            {
                ADD_FAILURE() << "only " << recorder.glyphs.size() << " glyphs drawn";
                continue;
            }
            // The name is drawn after the number, so the last glyphs drawn are compared with the
            // name's glyphs in the registered font.
            const std::vector<qztest::GlyphRecorder::Glyph> drawn (recorder.glyphs.end() - (std::ptrdiff_t) expected.size(),
                                                                   recorder.glyphs.end());
            std::vector<int> numbers;
            for (const auto& glyph : drawn)
                numbers.push_back (glyph.number);
            EXPECT_EQ (numbers, expected);

            const auto& font = drawn.front().font;
            const float left = drawn.front().origin.x;
            EXPECT_GE (left, 0.0f);
            // The name's first glyph is placed at or after x 0, and the name's width in the font
            // used must end within the slot's width.
            EXPECT_LE (left + font.getStringWidthFloat (names[i]), (float) shown.getWidth());

            // A name narrower than half the slot must be drawn in the registered font unchanged:
            // same height and no horizontal squeeze.
            if (registered.getStringWidthFloat (names[i]) < (float) shown.getWidth() * 0.5f)
            {
                EXPECT_EQ (font.getHeight(), registered.getHeight());
                EXPECT_EQ (font.getHorizontalScale(), 1.0f);
            }
        }
    }

    EXPECT_TRUE (qztest::writeSnapshot (editor(), "FavouritesWidestNames"));
}

TEST_F (Favorites, ARenameRepaintsOnlyTheSlotsThatShowTheProgram)
{
    // Slot (1, 4) is made to show program 3 as well as slot (0, 3), which shows it from the start.
    library().favorites.programNumbers[1][4] = 3;
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    settle();

    std::vector<int> repaintsBefore;
    for (int b = 0; b < 2; ++b)
        for (int p = 0; p < 8; ++p)
            repaintsBefore.push_back (slot (b, p).getNumDisplayRepaints());

    undoManager().beginNewTransaction ("PasteProgramName");
    undoManager().perform (new x40893_action::SetProgramNameAction (3, "Renamed"));
    settle();

    for (int b = 0; b < 2; ++b)
        for (int p = 0; p < 8; ++p)
        {
            const bool showsProgram3 = (b == 0 && p == 3) || (b == 1 && p == 4);
            // Repaints are counted per slot in the order b * 8 + p, so exactly the two slots
            // showing program 3 gain one repaint from the rename.
            EXPECT_EQ (slot (b, p).getNumDisplayRepaints() - repaintsBefore[(size_t) (b * 8 + p)], showsProgram3 ? 1 : 0)
                << b << ":" << p;
        }
    // Names are stored padded with spaces to twelve characters, and the slot shows the stored name
    // as it is.
    EXPECT_EQ (slot (1, 4).getNameText(), "Renamed     ");
}

TEST_F (Favorites, TheRightPaneShowsTheFavouritesWithoutScrollBarsAndLeavesItsModel)
{
    auto* model = x40893_ui::RightPanePageModel::getInstance();
    // The right pane registers itself with the page model while it lives and must unregister when
    // destroyed.
    const int observers = model->getNumListeners();
    {
        RightPaneComponent narrow;
        EXPECT_EQ (model->getNumListeners(), observers + 1);
        narrow.setSize (500, 120);
        // The viewport fills the whole pane, with no scroll bars and no scrolled offset, even at a
        // size smaller than the editor.
        EXPECT_EQ (narrow.getViewport().getBounds(), juce::Rectangle<int> (0, 0, 500, 120));
        EXPECT_FALSE (narrow.getViewport().isVerticalScrollBarShown());
        EXPECT_FALSE (narrow.getViewport().isHorizontalScrollBarShown());
        EXPECT_EQ (narrow.getViewport().getViewPosition(), juce::Point<int> (0, 0));
        ASSERT_NE (dynamic_cast<FavoriteEditComponent*> (narrow.getViewport().getViewedComponent()), nullptr);
        EXPECT_EQ (narrow.getViewport().getName(), "Right Pane Content");

        // The model's notice builds the page anew.
        auto* before = narrow.getViewport().getViewedComponent();
        // The async update is delivered at once by handleUpdateNowIfNeeded, and the pane answers
        // by putting a new viewed component in the viewport.
        model->triggerAsyncUpdate();
        model->handleUpdateNowIfNeeded();
        EXPECT_NE (narrow.getViewport().getViewedComponent(), before);
    }
    EXPECT_EQ (model->getNumListeners(), observers);
}
