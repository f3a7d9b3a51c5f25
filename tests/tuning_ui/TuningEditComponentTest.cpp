#include "support/TuningPageTestSupport.h"

#include "app/ApplicationInitialisation.h"
#include "app/fileops/ApplicationFileOperations.h"
#include "data/ActionTestSupport.h"
#include "midi/CQRVMidiTestSupport.h"
#include "midi/TransferTestSupport.h"
#include "midi/device/MidiDeviceManager.h"
#include "midi/notes/NoteOnOffReceiver.h"
#include "support/InkedRuns.h"
#include "support/Snapshot.h"
#include "tuning_ui/TuningEditComponent.h"
#include "tuning_ui/TuningPaneComponent.h"

using namespace tuningtest;

namespace
{
TuningNote noteAt (const juce::uint8* bytes, int entry) { return TuningNote::read (bytes + entry * 3); }

// The page in its pane, in a window of its own, with the tuning tab as the main tab bar
// would report it.
class TuningPage : public TuningUiTest
{
protected:
    void SetUp() override
    {
        TuningUiTest::SetUp();
        pane = std::make_unique<TuningPaneComponent>();
        window = std::make_unique<TestWindow> (*pane, &link->commandManager);
        addMainTabs (tabs);
        tabs.addChangeListener (pane->getTabBarListener());
        deliverMessages();
    }

    void TearDown() override
    {
        tabs.removeChangeListener (pane->getTabBarListener());
        window.reset();
        pane.reset();
        TuningUiTest::TearDown();
    }

    TuningEditComponent& page() { return pane->getTuningEditComponent(); }

    void showTab (int index)
    {
        tabs.setCurrentTabIndex (index);
        deliverMessages();
    }

    // A key pressed while the page has the focus. The focus is taken just before: on the shared
    // X server another test's window may have taken the window system's focus meanwhile.
    bool pressKey (const juce::KeyPress& key)
    {
        page().grabKeyboardFocus();
        return window->pressKey (key);
    }

    // What the instrument is sent from now on.
    void forgetSent() { recorder->clear(); }

    qzmiditest::ScopedVirtualMidi virt;
    std::unique_ptr<TuningPaneComponent> pane;
    std::unique_ptr<TestWindow> window;
    juce::TabbedButtonBar tabs { juce::TabbedButtonBar::TabsAtTop };
};
} // namespace

//==============================================================================
TEST_F (TuningPage, OpensOnUserScaleOneAroundMiddleC)
{
    EXPECT_EQ (currentTuningSlot, 6);
    EXPECT_EQ (page().getWidth(), 790);
    EXPECT_EQ (page().getBounds(), juce::Rectangle<int> (75, 0, 790, 450));

    for (int column = 0; column < 12; ++column)
    {
        EXPECT_EQ (page().getNoteSlider (column).getValue(), 60 + column);
        EXPECT_EQ (page().getCentSlider (column).getValue(), 0);
    }
    EXPECT_EQ (page().getNoteSlider (1).getValueBox()->getText(), "C#4");

    EXPECT_TRUE (page().showsPressedArt (page().getScaleSlotButton (0)));
    for (int i = 1; i < 6; ++i)
        EXPECT_FALSE (page().showsPressedArt (page().getScaleSlotButton (i)));
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE (page().showsPressedArt (page().getOctaveSlotButton (i)));

    EXPECT_EQ (page().getOctaveLabel (5).findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (page().getOctaveLabel (4).findColour (juce::Label::textColourId), juce::Colour (0x80ffffff));

    // Fixed places, the octave keys and their guides in line under the keyboard.
    EXPECT_EQ (page().getNoteSlider (0).getBounds(), juce::Rectangle<int> (127, 320, 38, 18));
    EXPECT_EQ (page().getCentSlider (11).getBounds(), juce::Rectangle<int> (514, 288, 32, 18));
    EXPECT_EQ (page().getOctaveKey (3).getBounds(), juce::Rectangle<int> (113 + 126, 364, 42, 16));
    EXPECT_EQ (page().getKeyGuide (61).getBounds(), page().getOctaveKey (5).getBounds());
    EXPECT_EQ (page().getOctaveGuide (7).getBounds(), juce::Rectangle<int> (113, 163, 450, 186));

    // Nothing was sent or changed while the page was never the current tab.
    EXPECT_EQ (recorder->getNumTransmitted(), 0);
    EXPECT_FALSE (undoManager().canUndo());
    EXPECT_FALSE (libraryEdited());

    ASSERT_TRUE (qztest::writeSnapshot (*pane, "MicrotuningPage"));
}

TEST_F (TuningPage, TheCentSliderOfCIsOneUndoStepAndIsHeardWhileThePageIsShown)
{
    showTab (5);
    ASSERT_EQ (tuningPageActive, 1);
    forgetSent();

    // 76 pixels down from 0: 30 of the 99 cents the 250-pixel drag covers.
    auto& cent = page().getCentSlider (0);
    dragSlider (cent, 76.0f);
    EXPECT_EQ (cent.getValue(), -30);
    deliverMessages();

    // C stays shown; the entry of note 60 is note 59 and 70 cents.
    EXPECT_EQ (page().getNoteSlider (0).getValue(), 60);
    EXPECT_EQ (library().tuneScales[0].getNote (60), makeNote (59, 11469));
    EXPECT_EQ (library().tuneScales[0].binary[180], 59);
    EXPECT_EQ (library().tuneScales[0].binary[181], 0x59);
    EXPECT_EQ (library().tuneScales[0].binary[182], 0x4D);
    EXPECT_EQ (Singleton<x40893_data::CurrentTuneScaleData>::getInstance()->negativeCentFlags[60], 1);
    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("PasteTuneScale"));
    EXPECT_TRUE (libraryEdited());

    // Every value the instrument was sent was this scale, and the last one the committed scale.
    ASSERT_FALSE (recorder->tuneScales.empty());
    EXPECT_EQ (0, std::memcmp (recorder->tuneScales.back().binary, library().tuneScales[0].binary, 384));
    for (const auto& sent : recorder->tuneScales)
        for (int k = 0; k < 128; ++k)
            if (k != 60)
                ASSERT_EQ (sent.getNote (k), makeNote (k, 0)) << k;

    // The page shows the stored entry again as it was dragged.
    EXPECT_EQ (cent.getValue(), -30);
    EXPECT_EQ (cent.getValueBox()->getText(), "-30");
}

TEST_F (TuningPage, NothingIsSentWhileThePageIsNotShown)
{
    showTab (5);
    showTab (0);
    EXPECT_EQ (tuningPageActive, 0);
    forgetSent();

    dragSlider (page().getNoteSlider (3), -20.0f);
    deliverMessages();
    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("PasteTuneScale"));
    EXPECT_EQ (recorder->getNumTransmitted(), 0);
}

TEST_F (TuningPage, ViewingNeverChangesTheLibraryOrMarksItEdited)
{
    // Entries the sliders can only show rounded: 13.68 cents, a note byte with its top bit set,
    // 80 cents on the highest note.
    juce::Random random (5);
    actiontest::fillModel (random);
    auto& scale = library().tuneScales[1];
    scale.setNote (61, makeNote (61, 2242));
    scale.binary[62 * 3] = 0xC5;
    scale.setNote (127, makeNote (127, 13107));
    scale.updateHash();
    auto& octave = library().tuneOcts[2];
    octave.setNote (5, makeNote (23, 9000));
    octave.updateHash();
    Singleton<application::DataEditStatus>::getInstance()->setEdited (false);
    const auto model = actiontest::snapshotModel();
    deliverMessages();

    showTab (5);
    page().selectTuningSlot (7);    // user scale 2
    deliverMessages();
    for (int i = 0; i < 12; ++i)
    {
        pressKey (juce::KeyPress (juce::KeyPress::rightKey));
        deliverMessages();
    }
    pressKey (juce::KeyPress (juce::KeyPress::leftKey));
    page().getOctaveKey (3).mouseDown (mouseEventOn (page().getOctaveKey (3), {}, {}, false));
    deliverMessages();
    page().getOctaveSlotButton (2).triggerClick();
    deliverMessages();
    page().getScaleSlotButton (1).triggerClick();
    deliverMessages();
    showTab (0);
    showTab (5);
    Singleton<data::DataChangeBroadcaster>::getInstance()->triggerAsyncUpdate();
    deliverMessages();

    EXPECT_TRUE (actiontest::sameModel (model, actiontest::snapshotModel()));
    EXPECT_FALSE (libraryEdited());
    EXPECT_FALSE (undoManager().canUndo());
    EXPECT_EQ (currentTuningSlot, 7);
    EXPECT_EQ (displayedOctave, 3);

    // What the page showed of those entries.
    displayedOctave = 5;
    page().selectTuningSlot (7);
    deliverMessages();
    EXPECT_EQ (page().getCentSlider (1).getValue(), 14);
    displayedOctave = 10;
    page().selectTuningSlot (7);
    deliverMessages();
    EXPECT_EQ (page().getNoteSlider (7).getValue(), 127);   // 127.8 shows as the top note
    EXPECT_EQ (page().getCentSlider (7).getValue(), 49);
    EXPECT_TRUE (actiontest::sameModel (model, actiontest::snapshotModel()));
}

TEST_F (TuningPage, AnEditEndingWhereItBeganIsNoUndoStepAndLeavesNothingBehind)
{
    showTab (5);
    auto& scale = library().tuneScales[0];
    scale.setNote (64, makeNote (64, 2242));     // 13.68 cents, shown as 14
    scale.updateHash();
    page().selectTuningSlot (6);
    deliverMessages();
    const auto model = actiontest::snapshotModel();
    auto& cent = page().getCentSlider (4);
    ASSERT_EQ (cent.getValue(), 14);

    // Away and back: no undo step, and the buffer holds the library's entry, not 14 cents.
    dragSliderThrough (cent, { -40.0f, 0.0f });
    deliverMessages();
    EXPECT_FALSE (undoManager().canUndo());
    EXPECT_TRUE (actiontest::sameModel (model, actiontest::snapshotModel()));
    EXPECT_EQ (noteAt (x40893_data::tuneScaleEditBuffer, 64), makeNote (64, 2242));
    EXPECT_EQ (recorder->tuneScales.back().getNote (64), makeNote (64, 2242)); // the instrument is back too
    EXPECT_FALSE (libraryEdited());

    // Passing the start on the way is still one edit.
    dragSliderThrough (cent, { -10.0f, 0.0f, -20.0f });
    deliverMessages();
    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("PasteTuneScale"));
    EXPECT_EQ (cent.getValue(), 22);
}

TEST_F (TuningPage, EveryFinishedEditIsInTheUndoHistory)
{
    showTab (5);
    auto& note = page().getNoteSlider (2);   // D 4
    const auto model = actiontest::snapshotModel();

    // Drag up a note, then type the note it had at that mouse-down: both are edits.
    dragSlider (note, -2.0f);
    deliverMessages();
    ASSERT_EQ (note.getValue(), 63);
    ASSERT_EQ (note.getValueAtMouseDown(), 62);
    typeIntoSlider (note, "D4");
    deliverMessages();
    EXPECT_EQ (note.getValue(), 62);
    EXPECT_EQ (undoManager().getUndoDescriptions().size(), 2);
    EXPECT_TRUE (actiontest::sameModel (model, actiontest::snapshotModel()));

    // A wheel notch after a drag, back to the mouse-down value: an edit too.
    dragSlider (note, -2.0f);
    wheelSlider (note, -1);
    deliverMessages();
    EXPECT_EQ (undoManager().getUndoDescriptions().size(), 4);
    EXPECT_TRUE (actiontest::sameModel (model, actiontest::snapshotModel()));

    // Each undo gives back one step.
    undoManager().undo();
    deliverMessages();
    EXPECT_EQ (library().tuneScales[0].getNote (62), makeNote (63, 0));
    EXPECT_EQ (note.getValue(), 63);
}

TEST_F (TuningPage, ANegativeCentValueOnTheLowestNoteIsStoredAsZero)
{
    showTab (5);
    page().selectTuningSlot (0);   // user octave 1
    deliverMessages();
    typeIntoSlider (page().getNoteSlider (0), "-C");
    deliverMessages();
    ASSERT_EQ (library().tuneOcts[0].getNote (0), makeNote (-12, 0));
    const auto steps = undoManager().getUndoDescriptions().size();

    // Nothing below -12 to borrow from: the entry keeps 0 cents, and nothing changed.
    dragSlider (page().getCentSlider (0), 40.0f);
    deliverMessages();
    EXPECT_EQ (library().tuneOcts[0].getNote (0), makeNote (-12, 0));
    EXPECT_EQ (undoManager().getUndoDescriptions().size(), steps);
    EXPECT_EQ (page().getCentSlider (0).getValue(), 0);
}

TEST_F (TuningPage, CtrlZOnThePageUndoesTheLastTuningEdit)
{
    showTab (5);
    dragSlider (page().getNoteSlider (9), -8.0f);
    deliverMessages();
    ASSERT_EQ (library().tuneScales[0].getNote (69), makeNote (73, 0));

    EXPECT_TRUE (pressKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    deliverMessages();
    EXPECT_EQ (link->target.performed, std::vector<int> { 19 });
    EXPECT_EQ (library().tuneScales[0].getNote (69), makeNote (69, 0));
    EXPECT_EQ (page().getNoteSlider (9).getValue(), 69);

    // The page keeps the arrows it uses and passes on the ones it does not.
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_FALSE (pressKey (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (pressKey (juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::commandModifier, 0)));
    EXPECT_FALSE (pressKey (juce::KeyPress ('a')));
    deliverMessages();
    EXPECT_EQ (displayedOctave, 6);
}

// The model changes while a slider is held (an undo, a library opened by a second start): the
// drag's end stores its one entry over what the slot holds then, and nothing of the slot as it
// was when the drag began.
TEST_F (TuningPage, AModelChangeDuringADragKeepsEverythingButTheDraggedEntry)
{
    enum class Change { undo, libraryReplaced };
    for (const auto change : { Change::undo, Change::libraryReplaced })
    {
        SCOPED_TRACE (change == Change::undo ? "undo" : "library replaced");
        TearDown();
        SetUp();
        showTab (5);

        // An earlier edit: A 4 (entry 69) raised to C# 5.
        dragSlider (page().getNoteSlider (9), -8.0f);
        deliverMessages();
        ASSERT_EQ (library().tuneScales[0].getNote (69), makeNote (73, 0));

        // D# 4 (entry 63) is held and moved up.
        auto& note = page().getNoteSlider (3);
        const juce::Point<float> down (note.getWidth() / 2.0f, note.getHeight() / 2.0f);
        note.mouseDown (mouseEventOn (note, down, down, false));
        note.mouseDrag (mouseEventOn (note, down + juce::Point<float> (0.0f, -6.0f), down, true));
        ASSERT_TRUE (note.isInGesture());

        // The model under the drag changes.
        x40893_data::TuneScaleData expected;
        if (change == Change::undo)
        {
            ASSERT_TRUE (pressKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
            expected = library().tuneScales[0];
            EXPECT_EQ (expected.getNote (69), makeNote (69, 0));
        }
        else
        {
            auto opened = std::make_unique<x40893_data::LibraryData>();
            for (int k = 0; k < 128; ++k)
                opened->tuneScales[0].setNote (k, makeNote (127 - k, 1000 + k));
            x40893_application::replaceLibrary (*opened, "/tmp/opened.pvlnqzlib");
            expected = opened->tuneScales[0];
        }
        deliverMessages();
        EXPECT_TRUE (note.isInGesture());
        EXPECT_EQ (page().getNoteSlider (9).getValue(), expected.getNote (69).getScaleNote());

        // Moved on and let go.
        note.mouseDrag (mouseEventOn (note, down + juce::Point<float> (0.0f, -10.0f), down, true));
        note.mouseUp (mouseEventOn (note, down + juce::Point<float> (0.0f, -10.0f), down, true, {}));
        deliverMessages();

        const int dragged = (int) note.getValue();
        EXPECT_EQ (dragged, 68);
        auto entry = expected.getNote (63);
        entry.note = (juce::uint8) dragged;
        expected.setNote (63, entry);
        std::vector<int> differingEntries;
        for (int k = 0; k < 128; ++k)
            if (library().tuneScales[0].getNote (k) != expected.getNote (k))
                differingEntries.push_back (k);
        EXPECT_EQ (differingEntries, std::vector<int>());

        // The drag is the one step left to undo; the page shows the slot.
        EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("PasteTuneScale"));
        EXPECT_EQ (page().getNoteSlider (9).getValue(), expected.getNote (69).getScaleNote());
        EXPECT_EQ (note.getValue(), dragged);
    }
}

// A held slider keeps its octave: the arrows page only once it is let go, so the drag ends on
// the entry it began on.
TEST_F (TuningPage, TheArrowsWaitWhileASliderIsHeld)
{
    showTab (5);
    auto& note = page().getNoteSlider (3);
    const juce::Point<float> down (note.getWidth() / 2.0f, note.getHeight() / 2.0f);
    note.mouseDown (mouseEventOn (note, down, down, false));
    note.mouseDrag (mouseEventOn (note, down + juce::Point<float> (0.0f, -10.0f), down, true));

    EXPECT_FALSE (pressKey (juce::KeyPress (juce::KeyPress::rightKey)));
    deliverMessages();
    EXPECT_EQ (displayedOctave, 5);

    note.mouseUp (mouseEventOn (note, down + juce::Point<float> (0.0f, -10.0f), down, true, {}));
    deliverMessages();
    EXPECT_EQ (library().tuneScales[0].getNote (63), makeNote (68, 0));
    EXPECT_EQ (library().tuneScales[0].getNote (75), makeNote (75, 0));

    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::rightKey)));
    deliverMessages();
    EXPECT_EQ (displayedOctave, 6);
}

TEST_F (TuningPage, ArrowsPageThroughAUserScaleOnlyAndStopAtTheEnds)
{
    showTab (5);
    page().selectTuningSlot (7);
    displayedOctave = 10;
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::rightKey)));
    deliverMessages();
    EXPECT_EQ (displayedOctave, 10);

    // The top octave has eight notes: the four columns above show nothing and take nothing.
    for (int column = 8; column < 12; ++column)
    {
        auto& cent = page().getCentSlider (column);
        EXPECT_FALSE (cent.inputEnabled);
        EXPECT_FALSE (cent.isTextBoxEditable());
        EXPECT_EQ (cent.getValueBox()->findColour (juce::Label::textColourId), juce::Colour (0x00ffffff));
        dragSlider (cent, -30.0f);
    }
    deliverMessages();
    EXPECT_FALSE (undoManager().canUndo());

    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::leftKey)));
    deliverMessages();
    EXPECT_TRUE (page().getCentSlider (9).inputEnabled);
    EXPECT_TRUE (page().getCentSlider (9).getValueBox()->isEditableOnSingleClick());
    EXPECT_EQ (page().getCentSlider (9).getValueBox()->findColour (juce::Label::textColourId), juce::Colours::black);

    displayedOctave = 0;
    pressKey (juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_EQ (displayedOctave, 0);

    // A user octave has nothing to page through.
    page().getOctaveSlotButton (2).triggerClick();
    deliverMessages();
    EXPECT_EQ (currentTuningSlot, 2);
    EXPECT_EQ (page().getNoteSlider (0).getMinimum(), -12);
    EXPECT_EQ (page().getNoteSlider (0).getMaximum(), 23);
    EXPECT_EQ (page().getNoteSlider (0).getValueBox()->getText(), " C ");
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ (page().getOctaveLabel (k).findColour (juce::Label::textColourId), juce::Colour (0x80ffffff));
    EXPECT_FALSE (pressKey (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (displayedOctave, 0);
    EXPECT_TRUE (page().showsPressedArt (page().getOctaveSlotButton (2)));
}

// In the application's typeface and size the names of the lowest octave are the widest a note box
// shows; each is drawn whole: as many figures as the name has, the last one the tall octave digit,
// not an ellipsis dot.
TEST_F (TuningPage, NoteNamesOfTheLowestOctaveShowWhole)
{
    const auto typeface = ui::FontLibrary::chooseInstalledTypeface (x40893_application::requestedTypefaceName,
                                                                    x40893_application::getFallbackTypefaceNames(),
                                                                    juce::Font::findAllTypefaceNames());
    showTab (5);
    for (int i = 0; i < 5; ++i)
        pressKey (juce::KeyPress (juce::KeyPress::leftKey));
    deliverMessages();
    ASSERT_EQ (displayedOctave, 0);
    for (int column = 0; column < 12; ++column)
        for (auto* slider : { &page().getNoteSlider (column), &page().getCentSlider (column) })
            slider->getValueBox()->setFont (juce::Font (typeface, 16.0f, juce::Font::plain));

    // The keys with white text: the black keys.
    for (const int column : { 1, 3, 6, 8, 10 })
    {
        auto& box = *page().getNoteSlider (column).getValueBox();
        SCOPED_TRACE (box.getText());
        ASSERT_TRUE (box.getText().endsWith ("#-1"));

        // Inside the outline, four times larger so that no two figures touch.
        const auto image = box.createComponentSnapshot (box.getLocalBounds().reduced (1), true, 4.0f);
        const auto figures = qztest::inkedColumnRuns (image);
        ASSERT_EQ (figures.size(), 4u);
        EXPECT_GT (figures.back().height(), figures.front().height() * 3 / 4);
    }

    ASSERT_TRUE (qztest::writeSnapshot (*pane, "MicrotuningPageLowestOctave"));
}

TEST_F (TuningPage, InitializeIsOneUndoStepThatUndoesBackIntoThePage)
{
    juce::Random random (9);
    actiontest::fillModel (random);
    showTab (5);
    page().getScaleSlotButton (3).triggerClick();
    deliverMessages();
    const auto model = actiontest::snapshotModel();

    page().getInitializeButton().triggerClick();
    deliverMessages();
    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("PasteTuneScale"));
    for (int k = 0; k < 128; ++k)
        ASSERT_EQ (library().tuneScales[3].getNote (k), makeNote (k, 0));
    EXPECT_EQ (page().getCentSlider (0).getValue(), 0);

    undoManager().undo();
    deliverMessages();
    EXPECT_TRUE (actiontest::sameModel (model, actiontest::snapshotModel()));
    EXPECT_EQ (page().getNoteSlider (0).getValue(),
               TuningNote::show (library().tuneScales[3].getNote (60).note, library().tuneScales[3].getNote (60).getFraction()).note);
}

TEST_F (TuningPage, CommandButtonsTriggerTheirCommands)
{
    page().getWriteButton().triggerClick();
    page().getReceiveButton().triggerClick();
    page().getTemplateButton().triggerClick();
    deliverMessages();
    EXPECT_EQ (link->target.performed, (std::vector<int> { 31, 30, 18 }));
}

TEST_F (TuningPage, NotesPlayedOnTheInstrumentLightTheKeysUntilReleasedOrTheTabIsLeft)
{
    const auto instrument = qzmiditest::openInstrumentPorts (virt);
    ASSERT_TRUE (instrument.opened);
    const auto& ports = instrument.ports;
    auto* manager = Singleton<midi::MidiDeviceManager>::getInstance();
    showTab (5);

    // User scale 1 at octave 5: 61 lights its key and the C sharp of the keyboard, 73 its key only.
    virt.backend->deliver (ports.sourceIndex, { 0x90, 61, 100 });
    virt.backend->deliver (ports.sourceIndex, { 0x92, 73, 100 });
    ASSERT_TRUE (pumpUntil ([&] { return page().getKeyGuide (61).isLit() && page().getKeyGuide (73).isLit(); }));
    EXPECT_TRUE (page().getOctaveGuide (1).isLit());
    ASSERT_TRUE (qztest::writeSnapshot (*pane, "MicrotuningPageNotesHeld"));

    virt.backend->deliver (ports.sourceIndex, { 0x80, 61, 0 });
    ASSERT_TRUE (pumpUntil ([&] { return ! page().getKeyGuide (61).isLit(); }));
    EXPECT_FALSE (page().getOctaveGuide (1).isLit());

    // A user octave lights the pitch class of any octave.
    page().getOctaveSlotButton (0).triggerClick();
    deliverMessages();
    EXPECT_TRUE (page().getOctaveGuide (1).isLit());

    // Leaving the tab puts out what is still held: its note-off may never be seen.
    showTab (0);
    EXPECT_FALSE (page().getKeyGuide (73).isLit());
    EXPECT_FALSE (page().getOctaveGuide (1).isLit());

    // Shown again, notes light again.
    showTab (5);
    virt.backend->deliver (ports.sourceIndex, { 0x90, 40, 1 });
    EXPECT_TRUE (pumpUntil ([&] { return page().getKeyGuide (40).isLit(); }));
}

TEST_F (TuningPage, APaneWiderThanItsPageKeepsThePageInPlace)
{
    pane->setSize (1100, 500);
    EXPECT_EQ (page().getBounds(), juce::Rectangle<int> (75, 0, 790, 500));
    EXPECT_EQ (page().getNoteSlider (0).getBounds(), juce::Rectangle<int> (127, 320, 38, 18));
    EXPECT_EQ (page().getOctaveKey (0).getBounds(), juce::Rectangle<int> (113, 364, 42, 16));
}

TEST_F (TuningPage, ThePaneHearsItsPageModel)
{
    struct CountingPane : TuningPaneComponent
    {
        void pageChanged() override { TuningPaneComponent::pageChanged(); ++calls; }
        int calls = 0;
    };

    CountingPane counting;
    auto* model = Singleton<x40893_ui::TuningPanePageModel>::getInstance();
    model->triggerAsyncUpdate();
    model->triggerAsyncUpdate();
    deliverMessages();
    EXPECT_EQ (counting.calls, 1);
    EXPECT_EQ (model->page, 0);
}

//==============================================================================
namespace
{
// The page with the simulated instrument behind virtual ports and the real background senders.
class TuningPageOnInstrument : public TuningUiTest
{
protected:
    void SetUp() override
    {
        TuningUiTest::SetUp();
        instrument = std::make_unique<qztransfertest::InstrumentOnVirtualPorts>();
        ASSERT_TRUE (instrument->portsOpen);
        manager().useBackgroundSenders();
        pane = std::make_unique<TuningPaneComponent>();
        addMainTabs (tabs);
        tabs.addChangeListener (pane->getTabBarListener());
        deliverMessages();
    }

    void TearDown() override
    {
        tabs.removeChangeListener (pane->getTabBarListener());
        pane.reset();
        instrument.reset();
        TuningUiTest::TearDown();
    }

    static x40893_midi::MidiCommunicationManager& manager() { return *Singleton<x40893_midi::MidiCommunicationManager>::getInstance(); }

    // Waits until the scale sender has nothing under way or waiting; then what the instrument
    // holds is final.
    bool scaleSenderSettles()
    {
        auto& sender = manager().getTuneScaleSender();
        return pumpUntil ([&] { return ! sender.isBusy() && ! sender.isPending(); });
    }

    int scaleWrites() const { return instrument->sim.requestCount (qztest::SimulatedInstrument::Request::scaleWrite); }

    std::unique_ptr<qztransfertest::InstrumentOnVirtualPorts> instrument;
    std::unique_ptr<TuningPaneComponent> pane;
    juce::TabbedButtonBar tabs { juce::TabbedButtonBar::TabsAtTop };
};
} // namespace

TEST_F (TuningPageOnInstrument, TheInstrumentHearsTheEditedScaleOnlyWhileThePageIsShown)
{
    auto& page = pane->getTuningEditComponent();

    // Hidden: an edit reaches the library and nothing reaches the instrument.
    dragSlider (page.getCentSlider (2), 20.0f);
    deliverMessages();
    EXPECT_TRUE (undoManager().canUndo());
    EXPECT_FALSE (manager().getTuneScaleSender().isBusy());
    EXPECT_EQ (scaleWrites(), 0);

    // Shown: the current scale at once, and every edit.
    tabs.setCurrentTabIndex (5);
    deliverMessages();
    ASSERT_TRUE (scaleSenderSettles());
    EXPECT_GE (scaleWrites(), 1);

    dragSlider (page.getCentSlider (0), 76.0f);
    deliverMessages();
    ASSERT_TRUE (scaleSenderSettles());
    const auto& current = instrument->sim.currentScale;
    EXPECT_EQ (current[180], 59);
    EXPECT_EQ (current[181], 0x59);
    EXPECT_EQ (current[182], 0x4D);
    EXPECT_EQ (0, std::memcmp (current.data(), library().tuneScales[0].binary, 384));

    // Hidden again: nothing more.
    tabs.setCurrentTabIndex (0);
    deliverMessages();
    const int writes = scaleWrites();
    dragSlider (page.getNoteSlider (5), -30.0f);
    deliverMessages();
    EXPECT_FALSE (manager().getTuneScaleSender().isBusy());
    EXPECT_EQ (scaleWrites(), writes);
}
