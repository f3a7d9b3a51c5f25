/*
 * Exercises the tuning editor's Slider through a fixture that builds a note slider and a cent
 * slider with the same text-box setup, and gives both one shared NotificationLog as their
 * listener. The tests drive the sliders with the support helpers for typing, dragging, the wheel
 * and message delivery. They then compare values, shown texts and the order of logged
 * notifications. Before each typed case the global currentTuningSlot is set, together with a
 * matching noteTextMode and range, because the expected parsing differs between slots up to 5 and
 * slot 6.
 */
#include "support/TuningPageTestSupport.h"

using namespace tuningtest;
using TuningEditor::Slider;

namespace
{
// Every notification, in order: 'v' value changed, 's' drag started, 'e' drag ended.
struct NotificationLog : Slider::Listener
{
    // Records the value at the moment of each change, so a test can check both what was reported
    // and in which order.
    void sliderValueChanged (Slider* s) override { events += 'v'; values.push_back (s->getValue()); }
    void sliderDragStarted (Slider*) override    { events += 's'; }
    void sliderDragEnded (Slider*) override      { events += 'e'; }

    // Compared as a whole string: "sve" is one gesture that changed the value, and "se" is one
    // that did not.
    std::string events;
    std::vector<double> values;
};

class TuningSlider : public TuningUiTest
{
protected:
    // Runs the base SetUp first so the fonts exist before the sliders are built. Both sliders get
    // a 38x18 size and a text box above, and a drag moves them relative to the press instead of
    // jumping to the pointer. Every notification from either slider goes to the same log.
    void SetUp() override
    {
        TuningUiTest::SetUp();
        noteSlider = std::make_unique<Slider>();
        centSlider = std::make_unique<Slider>();
        auto& note = *noteSlider;
        auto& cent = *centSlider;
        for (auto* s : { &note, &cent })
        {
            s->setSize (38, 18);
            s->setTextBoxStyle (Slider::TextBoxAbove, false, 80, 20);
            s->setSliderSnapsToMousePosition (false);
            s->setTextBoxIsEditable (true);
            s->addListener (&log);
        }
        // The cent slider covers -50..49 in whole steps, so typed or set values outside it are
        // held to those ends.
        cent.setRange (-50, 49, 1);
        cent.setSliderStyle (Slider::LinearVertical);
        note.setRange (0, 127, 1);
        note.setSliderStyle (Slider::LinearBarVertical);
        note.setTextBoxIsEditable (true);
        cent.setTextBoxIsEditable (true);
    }

    // Destroys the sliders before the base TearDown, the reverse of SetUp. Resetting them here
    // also means neither slider outlives log, which as a later member is destroyed before them.
    void TearDown() override
    {
        noteSlider.reset();
        centSlider.reset();
        TuningUiTest::TearDown();
    }

    // What the value box currently displays, used to check formatting after a value change.
    juce::String shown (Slider& s) { return s.getValueBox()->getText(); }

    // Built after the fonts are there.
    std::unique_ptr<Slider> noteSlider, centSlider;
    NotificationLog log;
};
} // namespace

TEST_F (TuningSlider, NoteTextsOfScalesAndOctaves)
{
    auto& note = *noteSlider;
    auto& cent = *centSlider;
    // Mode 0 names a note with its octave: 60 is "C 4", and naturals are padded with a space. Mode
    // 1 shows the pitch class with a sign for the octave: "-" below, a space at, "+" above. Values
    // past the range, 200 and 40, read as the top note.
    const struct { int mode; int value; const char* text; } cases[] = {
        { 0, 60, "C 4" }, { 0, 61, "C#4" }, { 0, 0, "C -1" }, { 0, 127, "G 9" }, { 0, 200, "G 9" },
        { 1, -12, "-C " }, { 1, -11, "-C#" }, { 1, 0, " C " }, { 1, 12, "+C " }, { 1, 23, "+B " }, { 1, 40, "+B " },
    };

    for (const auto& c : cases)
    {
        note.noteTextMode = c.mode;
        EXPECT_EQ (note.getNoteTextFromValue (c.value), c.text) << c.value;
    }

    // The cent slider shows plain integers at both ends of its range.
    cent.setValue (49, juce::dontSendNotification);
    EXPECT_EQ (shown (cent), "49");
    cent.setValue (-50, juce::dontSendNotification);
    EXPECT_EQ (shown (cent), "-50");
    note.noteTextMode = 0;
    note.setValue (61, juce::dontSendNotification);
    EXPECT_EQ (shown (note), "C#4");
}

TEST_F (TuningSlider, TypedValuesAreCheckedConvertedAndHeldToTheRange)
{
    auto& note = *noteSlider;
    auto& cent = *centSlider;
    // Typed text only becomes a value with its own gesture; refused or empty texts change nothing.
    struct Case { int slot; bool noteSlider; const char* text; double expected; };
    // A case expecting 0 stands for a refused text: the slider starts at 0, so nothing changes and
    // no gesture is logged. In slot 6 a name without an octave reads as octave 0, so "A" is 21,
    // and "a#-1" is 10 since C-1 is 0. In slot 2, "C#4" and "1234" are refused, unlike "60" in
    // slot 6, which is held to 49.
    const Case cases[] = {
        { 6, false, "7", 7 }, { 6, false, "-50", -50 }, { 6, false, "60", 49 }, { 6, false, "+5", 0 },
        { 6, false, "-999999999999999999999", -50 },
        { 6, true, "A4", 69 }, { 6, true, "a#-1", 10 }, { 6, true, "G#9", 127 }, { 6, true, "4C", 0 }, { 6, true, "C 4", 0 },
        { 6, true, "C99999999999999999999", 127 },   // never wraps round into some other note
        { 6, true, "C-99999999999999999", 0 },
        { 6, true, "A", 21 },
        { 2, true, "-C#", -11 }, { 2, true, "+B", 23 }, { 2, true, "C#4", 0 }, { 2, false, "1234", 0 }, { 2, false, "-12", -12 },
    };

    for (const auto& c : cases)
    {
        currentTuningSlot = (std::uint8_t) c.slot;
        auto& slider = c.noteSlider ? note : cent;
        // Relative text and the -12..23 range go with slots up to 5, absolute text and 0..127 with
        // the rest. Setting the range per case keeps one slot's range from leaking into the next
        // case.
        slider.noteTextMode = c.slot <= 5 ? 1 : 0;
        if (c.noteSlider)
            slider.setRange (c.slot <= 5 ? -12 : 0, c.slot <= 5 ? 23 : 127, 1);
        // Starting every case at 0 without notifying, and clearing the log, makes the logged
        // events belong to the typed text alone.
        slider.setValue (0, juce::dontSendNotification);
        log.events.clear();

        typeIntoSlider (slider, c.text);
        EXPECT_EQ (slider.getValue(), c.expected) << c.text;
        EXPECT_EQ (log.events, c.expected != 0 ? "sve" : "") << c.text;
        // After any input the box shows the held value in the slider's own format, so a refused
        // text is replaced by the old value's text.
        EXPECT_EQ (shown (slider), c.noteSlider ? slider.getNoteTextFromValue (c.expected) : juce::String ((int) c.expected)) << c.text;
    }

    // An empty text keeps the value and shows it again.
    currentTuningSlot = 6;
    cent.setValue (12, juce::dontSendNotification);
    typeIntoSlider (cent, "");
    EXPECT_EQ (cent.getValue(), 12);
    EXPECT_EQ (shown (cent), "12");
}

TEST_F (TuningSlider, ADragIsRelativeVerticalAndOneGesture)
{
    auto& note = *noteSlider;
    auto& cent = *centSlider;
    // Moving 125 pixels up covers half of 0..127, which is 63.5; the expected 64 shows it rounded
    // up. The start and mouse-down values both record the 0 the drag began from, and the gesture
    // is over once the helper returns.
    dragSlider (note, -125.0f);
    EXPECT_EQ (note.getValue(), 64); // half the range, rounded half up
    EXPECT_EQ (log.events, "sve");
    EXPECT_EQ (note.getValueAtMouseDown(), 0);
    EXPECT_EQ (note.getValueAtGestureStart(), 0);
    EXPECT_FALSE (note.isInGesture());

    // Below the bottom it stops at the minimum.
    dragSlider (note, 400.0f);
    EXPECT_EQ (note.getValue(), 0);
    // Mouse-down now records 64, the value the previous drag left.
    EXPECT_EQ (note.getValueAtMouseDown(), 64);

    // A press without movement is a gesture without a change.
    log.events.clear();
    dragSlider (cent, 0.0f);
    EXPECT_EQ (log.events, "se");
}

TEST_F (TuningSlider, OneWheelNotchIsOneStepAndAlwaysAGesture)
{
    auto& note = *noteSlider;
    auto& cent = *centSlider;
    // Each notch moves one step: 100 to 101, then two notches down to 99, each as its own
    // start-change-end gesture. The gesture start reports 100, where the last notch began.
    note.setValue (100, juce::dontSendNotification);
    wheelSlider (note, 1);
    EXPECT_EQ (note.getValue(), 101);
    wheelSlider (note, -1);
    wheelSlider (note, -1);
    EXPECT_EQ (note.getValue(), 99);
    EXPECT_EQ (log.events, "svesvesve");
    EXPECT_EQ (note.getValueAtGestureStart(), 100);
    EXPECT_EQ (note.getValueAtMouseDown(), 0); // the wheel leaves it

    note.setValue (127, juce::dontSendNotification);
    log.events.clear();
    // At the top of the range a notch still brackets a gesture but sends no value change.
    wheelSlider (note, 1);
    EXPECT_EQ (note.getValue(), 127);
    EXPECT_EQ (log.events, "se");
}

TEST_F (TuningSlider, WithInputOffNothingMovesOrNotifies)
{
    auto& note = *noteSlider;
    auto& cent = *centSlider;
    note.setValue (30, juce::dontSendNotification);
    // With inputEnabled false neither the drag nor the wheel starts a gesture, so even mouse-down
    // keeps its 0.
    note.inputEnabled = false;
    dragSlider (note, -100.0f);
    wheelSlider (note, 1);
    EXPECT_EQ (note.getValue(), 30);
    EXPECT_TRUE (log.events.empty());
    EXPECT_EQ (note.getValueAtMouseDown(), 0);
}

TEST_F (TuningSlider, ValuesAreHeldToTheRangeAndNotifyAsAsked)
{
    auto& note = *noteSlider;
    auto& cent = *centSlider;
    // 12.4 snaps to the whole step 12. The value from the asynchronous call, 80 held to 49, is set
    // at once, but its 'v' shows up only once deliverMessages runs.
    cent.setValue (12.4, juce::sendNotificationSync);
    EXPECT_EQ (cent.getValue(), 12);
    cent.setValue (80, juce::sendNotificationAsync);
    EXPECT_EQ (cent.getValue(), 49);
    EXPECT_EQ (log.events, "v");
    deliverMessages();
    EXPECT_EQ (log.events, "vv");

    cent.setValue (-49.5, juce::dontSendNotification); // half a step rounds up
    EXPECT_EQ (cent.getValue(), -49);
    EXPECT_EQ (log.events, "vv");

    // A narrower range holds the value without notifying.
    note.setValue (100, juce::dontSendNotification);
    // Narrowing 0..127 to -12..23 pulls 100 down to the new top, 23, with no 'v' logged.
    note.setRange (-12, 23, 1);
    EXPECT_EQ (note.getValue(), 23);
    EXPECT_EQ (log.events, "vv");
}

TEST_F (TuningSlider, AColourChangeRebuildsTheValueBoxWithDoubleClickEditing)
{
    auto& note = *noteSlider;
    auto& cent = *centSlider;
    auto* before = cent.getValueBox();
    EXPECT_TRUE (before->isEditableOnSingleClick());

    // Setting the text colour rebuilds the value box, so its pointer is fetched again. The new box
    // edits on double-click only, takes the red, and fills the whole slider.
    cent.setColour (Slider::textBoxTextColourId, juce::Colours::red);
    auto* after = cent.getValueBox();
    ASSERT_NE (after, nullptr);
    EXPECT_FALSE (after->isEditableOnSingleClick());
    EXPECT_TRUE (after->isEditableOnDoubleClick());
    EXPECT_EQ (after->findColour (juce::Label::textColourId), juce::Colours::red);
    EXPECT_EQ (after->getBounds(), cent.getLocalBounds());

    // Turning editing off afterwards disables both click modes on the rebuilt box.
    cent.setTextBoxIsEditable (false);
    EXPECT_FALSE (cent.getValueBox()->isEditableOnSingleClick());
    EXPECT_FALSE (cent.getValueBox()->isEditableOnDoubleClick());
}
