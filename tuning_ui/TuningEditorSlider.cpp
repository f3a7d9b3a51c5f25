/*
 * Implements the tuning page's value control: a value kept on a range and interval, shown as text
 * in a label that covers the control, and changed by mouse drag, mouse wheel or typing. Every user
 * change runs beginGesture, then setValue with synchronous notification, then endGesture, so
 * listeners see start, changes and end in that order. Typed text is checked by acceptsTypedText
 * and parsed by getValueFromText or getValueFromNoteText. The style picks note or number text
 * (LinearBarVertical is a note slider), noteTextMode picks the note form, and the shared
 * currentTuningSlot decides how much typing is allowed.
 */
#include "tuning_ui/TuningEditorSlider.h"

#include "data/tuning/TuningGlobals.h"
#include "ui/FittedFont.h"
#include "ui/FontLibrary.h"

#include <algorithm>
#include <cmath>

namespace TuningEditor
{
namespace
{
const char* const noteNames[12] = { "C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ", "G#", "A ", "A#", "B " };

// Slots 0 to 5 count as user octaves; any higher slot counts as a user scale here.
bool isUserOctaveEdited() noexcept { return currentTuningSlot <= 5; }

// The value box: shows its text in its own font (the framework's label drawing would take the
// look and feel's), edits in the same font and leaves the mouse wheel to the slider, which
// hears the box's mouse events.
class SliderLabelComp : public juce::Label
{
public:
    SliderLabelComp() : juce::Label ({}, {}) {}

    // Empty, so a wheel notch over the box is not taken by the label; the slider is registered as
    // the box's mouse listener, so it still receives the notch and steps the value.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    void paint (juce::Graphics& g) override
    {
        g.fillAll (findColour (backgroundColourId));

        // While the box is being edited, the text editor draws the text, so only the background
        // and outline are painted.
        if (! isBeingEdited())
        {
            // A note name is never cut ("C#-1" in a 38-pixel box): narrowed or made smaller
            // until it fits.
            const auto area = getLocalBounds().reduced (2, 1);
            const auto& font = getFont();
            g.setColour (findColour (textColourId));
            // The font is narrowed or shrunk to fit the area's width, no smaller than 60 percent
            // of its height, and drawFittedText is told not to squash it further.
            g.setFont (ui::fontFittingWidth (font, getText(), (float) area.getWidth(), font.getHeight() * 0.6f));
            g.drawFittedText (getText(), area, getJustificationType(), 1, 1.0f);
        }

        g.setColour (findColour (outlineColourId));
        g.drawRect (getLocalBounds());
    }

protected:
    // The editor takes the box's font, justification and a small indent, so typed text looks like
    // the shown value.
    juce::TextEditor* createEditorComponent() override
    {
        auto* editor = juce::Label::createEditorComponent();
        editor->applyFontToAllText (getFont());
        editor->setJustification (getJustificationType());
        editor->setIndents (2, 0);
        return editor;
    }
};
} // namespace

Slider::Slider()
{
    setWantsKeyboardFocus (false);
    setRepaintsOnMouseActivity (false);
    // Builds the box for the default TextBoxLeft style, so a slider has a value box from
    // construction on.
    rebuildValueBox();
}

Slider::~Slider()
{
    // Drops a pending asynchronous notification, so none arrives for a destroyed slider, then
    // unhooks the slider as the box's mouse listener.
    cancelPendingUpdate();
    if (valueBox != nullptr)
        valueBox->removeMouseListener (this);
}

void Slider::addListener (Listener* listener)
{
    // A listener added twice is kept once, so it is called once per change.
    if (std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void Slider::removeListener (Listener* listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

//==============================================================================
void Slider::setRange (double newMinimum, double newMaximum, double newInterval)
{
    // An unchanged range returns early and leaves the value and the text as they are.
    if (minimum == newMinimum && maximum == newMaximum && interval == newInterval)
        return;

    minimum = newMinimum;
    maximum = newMaximum;
    interval = newInterval;

    // An interval of 1 shows no decimals; a finer one as many as it needs.
    numDecimalPlaces = 7;
    if (interval > 0.0)
    {
        int places = 0;
        // Counts decimals by multiplying the interval by ten until it is whole within 1e-9, at
        // most 7 times: 0.01 becomes 0.1 and then 1.0, giving 2 places, and 1 gives 0. An interval
        // of 0 keeps 7.
        for (double v = interval; places < 7 && std::abs (v - std::round (v)) > 1.0e-9; v *= 10.0)
            ++places;
        numDecimalPlaces = places;
    }

    // The value is fitted to the new range and interval without notifying listeners, and then the
    // text is rewritten.
    value = constrainedValue (value);
    updateText();
}

double Slider::constrainedValue (double v) const noexcept
{
    // Snaps to the nearest step counted from the minimum: with minimum -12 and interval 1, 3.4
    // becomes -12 + floor(15.4 + 0.5) = 3.
    if (interval > 0.0)
        v = minimum + interval * std::floor ((v - minimum) / interval + 0.5);

    // An empty or inverted range pins every value to the minimum.
    if (v <= minimum || maximum <= minimum)
        return minimum;

    if (v >= maximum)
        return maximum;

    return v;
}

void Slider::setValue (double newValue, juce::NotificationType notification)
{
    newValue = constrainedValue (newValue);
    // A value that is unchanged after constraining returns before any text update, repaint or
    // notification, so setting the same value again is silent.
    if (newValue == value)
        return;

    // A value set while the box is being edited ends that edit unsaved.
    if (valueBox != nullptr)
        valueBox->hideEditor (true);

    value = newValue;
    updateText();
    repaint();

    if (notification == juce::dontSendNotification)
        return;

    // Synchronous notification calls the listeners now. The asynchronous form coalesces, so
    // several sets before the message loop runs give one callback with the latest value.
    if (notification == juce::sendNotificationSync)
        notifyValueChanged();
    else
        triggerAsyncUpdate();
}

void Slider::notifyValueChanged()
{
    // Cancelling first keeps a pending asynchronous update from repeating a notification that is
    // already being sent.
    cancelPendingUpdate();
    // Iterates over a copy, so a callback may add or remove listeners. Each listener is checked
    // against the live list, so one removed by an earlier callback is not called.
    const auto toCall = listeners;
    for (auto* listener : toCall)
        if (std::find (listeners.begin(), listeners.end(), listener) != listeners.end())
            listener->sliderValueChanged (this);

    valueChanged();
}

void Slider::handleAsyncUpdate()
{
    notifyValueChanged();
}

void Slider::beginGesture()
{
    // Stored before any change of the gesture, so at sliderDragEnded a listener can compare the
    // value with the one the gesture started from.
    valueAtGestureStart = value;
    inGesture = true;
    startedDragging();

    // Unlike value notifications, gesture start and end are sent to every listener of the copy,
    // even one removed in the meantime.
    const auto toCall = listeners;
    for (auto* listener : toCall)
        listener->sliderDragStarted (this);
}

void Slider::endGesture()
{
    stoppedDragging();
    inGesture = false;

    const auto toCall = listeners;
    for (auto* listener : toCall)
        listener->sliderDragEnded (this);
}

//==============================================================================
juce::String Slider::getTextFromValue (double v)
{
    // Uses the decimal count set by setRange; with none, the value is rounded to an integer.
    if (numDecimalPlaces > 0)
        return juce::String (v, numDecimalPlaces);

    return juce::String (juce::roundToInt (v));
}

juce::String Slider::getNoteTextFromValue (double v)
{
    int n = (int) v;

    if (noteTextMode == 0)
    {
        // Mode 0 names a MIDI note from 0 to 127, with octave n / 12 - 1: 60 gives "C 4" and 1
        // gives "C#-1".
        n = juce::jlimit (0, 127, n);
        return juce::String (noteNames[n % 12]) + juce::String (n / 12 - 1);
    }

    // Mode 1 covers -12 to 23: values below 0 get "-" and the name of n + 12 (-11 is "-C#"),
    // values of 12 and above get "+" (13 is "+C#"), and the rest get a space.
    n = juce::jlimit (-12, 23, n);
    if (n < 0)
        return "-" + juce::String (noteNames[n + 12]);
    if (n >= 12)
        return "+" + juce::String (noteNames[n - 12]);
    return " " + juce::String (noteNames[n]);
}

double Slider::getValueFromText (const juce::String& text)
{
    auto t = text.trimStart();

    // Leading plus signs and spaces are dropped, so "+ 25" reads as 25. Only the leading run of
    // digits, points, commas and minus signs is then read.
    while (t.startsWithChar ('+'))
        t = t.substring (1).trimStart();

    return t.initialSectionContainingOnly ("0123456789.,-").getDoubleValue();
}

double Slider::getValueFromNoteText (const juce::String& text)
{
    bool sharp = false, minus = false, plus = false, letterSeen = false;
    int pitch = 0;
    long long number = 0;

    // The characters may come in any order: a '#' anywhere marks a sharp, the first '-' or '+'
    // fixes the sign, only the first letter from A to G names the pitch, and in mode 0 the digits
    // build the octave.
    for (auto c : text)
    {
        if (c == '#')
            sharp = true;
        else if (c == '-')
            minus = minus || ! plus;
        else if (c == '+')
            plus = plus || ! minus;
        else if (! letterSeen && juce::CharacterFunctions::toUpperCase (c) >= 'A' && juce::CharacterFunctions::toUpperCase (c) <= 'G')
        {
            static constexpr int pitches[7] = { 9, 11, 0, 2, 4, 5, 7 }; // A to G
            pitch = pitches[juce::CharacterFunctions::toUpperCase (c) - 'A'];
            letterSeen = true;
        }
        else if (noteTextMode == 0 && c >= '0' && c <= '9')
        {
            // Held far beyond any octave, so that a long run of digits cannot wrap round into
            // a note of the range.
            number = juce::jmin (number * 10 + (c - '0'), 1000000LL);
        }
    }

    // A text without a note letter reads as 0.
    if (! letterSeen)
        return 0.0;

    // E sharp and B sharp stay E and B; a sharp raises any other pitch by one semitone.
    if (sharp && pitch != 4 && pitch != 11)
        ++pitch;

    if (noteTextMode == 1)
    {
        // In mode 1, "-C#" gives 1 - 12 = -11 and "+C" gives 12; the result is limited to -12 to
        // 23.
        const int result = minus ? pitch - 12 : plus ? pitch + 12 : pitch;
        return (double) juce::jlimit (-12, 23, result);
    }

    if (minus)
        number = -number;

    // Mode 0 is the inverse of getNoteTextFromValue: "C4" gives 0 + 12 * 5 = 60 and "C#-1" gives 1
    // + 12 * 0 = 1; the result is limited to 0 to 127.
    const long long result = pitch + 12 * (number + 1);
    return (double) juce::jlimit (0LL, 127LL, result);
}

double Slider::proportionOfLengthToValue (double proportion)
{
    return minimum + (maximum - minimum) * proportion;
}

double Slider::valueToProportionOfLength (double v)
{
    // An empty range maps every value to proportion 0 rather than dividing by zero.
    return maximum > minimum ? (v - minimum) / (maximum - minimum) : 0.0;
}

bool Slider::acceptsTypedText (const juce::String& typed) const
{
    const auto text = typed.trimStart();

    // An octave note is at most a sign and two characters; so is every cent value of an octave.
    if (isUserOctaveEdited() && text.length() >= 4)
        return false;

    // Each character must be in a set chosen by the slider kind and the character's position. Cent
    // sliders take digits, '#' and '-'. Octave note sliders take a sign, a letter or '#' first,
    // then letters or '#'. Scale note sliders take a letter or '#' first, then digits, '-' or '#',
    // so "C#4" and "A-1" pass. An empty text passes.
    int index = 0;
    for (auto c : text)
    {
        juce::String allowed;
        if (! isNoteSlider())
            allowed = "0123456789#-";
        else if (isUserOctaveEdited())
            allowed = index == 0 ? "ABCDEFGabcdefg#+-" : "ABCDEFGabcdefg#";
        else
            allowed = index == 0 ? "ABCDEFGabcdefg#" : "0123456789-#";

        if (! allowed.containsChar (c))
            return false;

        ++index;
    }

    return true;
}

void Slider::labelTextChanged (juce::Label* label)
{
    const auto text = label->getText().trimStart();

    // An empty text is refused here, although acceptsTypedText accepts it.
    if (acceptsTypedText (text) && text.isNotEmpty())
    {
        // snapValue lets a subclass adjust the parsed value before it is compared with the current
        // one.
        const double newValue = snapValue (isNoteSlider() ? getValueFromNoteText (text) : getValueFromText (text));

        // Only a real change is wrapped in a gesture, so retyping the shown value sends neither
        // gesture nor value callbacks.
        if (constrainedValue (newValue) != value)
        {
            beginGesture();
            setValue (newValue, juce::sendNotificationSync);
            endGesture();
        }
    }

    // Refused, empty or taken: the box shows the value as the slider writes it.
    updateText();
}

//==============================================================================
void Slider::updateText()
{
    if (valueBox == nullptr)
        return;

    valueBox->setText (isNoteSlider() ? getNoteTextFromValue (value) : getTextFromValue (value), juce::dontSendNotification);
}

void Slider::setSliderStyle (SliderStyle newStyle)
{
    // Setting the same style again keeps the box and any edit in progress. A new style rebuilds
    // the box, so note or number text is chosen anew.
    if (style == newStyle)
        return;

    style = newStyle;
    repaint();
    rebuildValueBox();
}

void Slider::setTextBoxStyle (TextEntryBoxPosition position, bool isReadOnly, int boxWidth, int boxHeight)
{
    if (textBoxPosition == position && editableText == ! isReadOnly && textBoxWidth == boxWidth && textBoxHeight == boxHeight)
        return;

    textBoxPosition = position;
    editableText = ! isReadOnly;
    textBoxWidth = boxWidth;
    textBoxHeight = boxHeight;
    // Any change of text box style returns the box to double-click editing. setTextBoxIsEditable
    // must be called afterwards to get single-click editing back.
    editOnSingleClick = false;
    repaint();
    rebuildValueBox();
}

void Slider::setTextBoxIsEditable (bool shouldBeEditable)
{
    editableText = shouldBeEditable;
    editOnSingleClick = true;
    applyValueBoxEditing();
}

void Slider::applyValueBoxEditing()
{
    if (valueBox == nullptr)
        return;

    // A disabled slider's box is never editable; enablementChanged applies this again when the
    // enabled state changes.
    const bool editable = editableText && isEnabled();

    // Set by the page: a single click edits and a lost focus keeps what was typed. A box built
    // afresh edits on a double click and forgets an unfinished edit.
    if (editOnSingleClick)
        valueBox->setEditable (editable, false, false);
    else
        valueBox->setEditable (false, editable, true);
}

void Slider::rebuildValueBox()
{
    // The old text is carried over, so the new box shows the same text until updateText rewrites
    // it.
    juce::String oldText;
    if (valueBox != nullptr)
    {
        oldText = valueBox->getText();
        valueBox->removeMouseListener (this);
        valueBox.reset();
    }

    editOnSingleClick = false;

    if (textBoxPosition == NoTextBox)
    {
        // Without a box the slider paints only an outline, but layout and repaint still run.
        resized();
        repaint();
        return;
    }

    valueBox = std::make_unique<SliderLabelComp>();
    auto& box = *valueBox;
    addAndMakeVisible (box);
    box.setWantsKeyboardFocus (false);
    box.setJustificationType (juce::Justification::centredRight);
    box.setFont (Singleton<ui::FontLibrary>::getInstance()->getFont ("TuningSliderCent"));

    // The colours are read from the slider's colour ids at build time; colourChanged and
    // lookAndFeelChanged rebuild the box so that it picks them up again.
    box.setColour (juce::Label::textColourId, findColour (textBoxTextColourId));
    box.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    box.setColour (juce::Label::outlineColourId, findColour (textBoxOutlineColourId));
    box.setColour (juce::TextEditor::textColourId, findColour (textBoxTextColourId));
    box.setColour (juce::TextEditor::backgroundColourId, findColour (textBoxBackgroundColourId).withAlpha (0.7f));
    box.setColour (juce::TextEditor::outlineColourId, findColour (textBoxOutlineColourId));
    box.setColour (juce::TextEditor::highlightColourId, findColour (textBoxHighlightColourId));

    box.setText (oldText, juce::dontSendNotification);
    box.addListener (this);
    // With the slider as the box's mouse listener, presses, drags and wheel moves on the box reach
    // the slider's handlers; this is how the box drives the value.
    box.addMouseListener (this, false);
    box.setMouseCursor (getMouseCursor());

    applyValueBoxEditing();
    updateText();
    resized();
    repaint();
}

void Slider::lookAndFeelChanged()  { rebuildValueBox(); }
void Slider::colourChanged()       { rebuildValueBox(); }
void Slider::enablementChanged()   { applyValueBoxEditing(); repaint(); }

void Slider::resized()
{
    if (valueBox != nullptr)
        valueBox->setBounds (getLocalBounds());

    // The absolute-drag region is set to 200 pixels from 0 whatever the slider's size, so snapping
    // maps pointer positions 0 to 200 onto the range.
    sliderRegionStart = 0;
    sliderRegionSize = 200;
}

void Slider::paint (juce::Graphics& g)
{
    // When a box covers the slider, the box paints everything.
    if (valueBox != nullptr)
        return;

    g.setColour (findColour (textBoxOutlineColourId));
    g.drawRect (getLocalBounds());
}

//==============================================================================
void Slider::mouseDown (const juce::MouseEvent& event)
{
    const auto e = event.getEventRelativeTo (this);
    // Cleared first, so a refused press also makes its drag and its release do nothing.
    dragsAccepted = false;
    mouseDragStartPos = e.position;

    // Disabled input, a disabled component or an empty range refuse the press without starting a
    // gesture.
    if (! inputEnabled || ! isEnabled() || maximum <= minimum)
        return;

    dragsAccepted = true;
    // Any open edit in the box is discarded before the drag.
    if (valueBox != nullptr)
        valueBox->hideEditor (true);

    // Relative drags count their proportion from this value.
    valueOnMouseDown = value;
    beginGesture();
    dragTo (e);
    // Taken after the first dragTo; while the box is editable, that call leaves the value
    // unchanged because the pointer has not moved yet.
    valueAtMouseDown = value;
}

void Slider::mouseDrag (const juce::MouseEvent& event)
{
    if (! inputEnabled || ! dragsAccepted)
        return;

    dragTo (event.getEventRelativeTo (this));
}

void Slider::dragTo (const juce::MouseEvent& e)
{
    // Until the pointer has really moved, a click may still open the value box's editor.
    if (! e.mouseWasDraggedSinceMouseDown() && editableText && valueBox != nullptr)
        return;

    double proportion = 0.0;
    if (snapsToMousePosition)
    {
        const bool vertical = style == LinearVertical || style == LinearBarVertical;
        const float position = vertical ? e.position.y : e.position.x;
        // Absolute mode: in a vertical style, y = 50 gives 50 / 200 = 0.25, which is inverted to
        // 0.75, so the top of the region is the maximum.
        proportion = (position - (float) sliderRegionStart) / (double) sliderRegionSize;
        if (vertical)
            proportion = 1.0 - proportion;
    }
    else
    {
        const bool horizontal = style == LinearHorizontal || style == LinearBar;
        // Relative mode: horizontal styles follow x, and the other styles rise as the pointer
        // moves up. With a range of 0 to 100 and 40 at mouse-down, moving 25 pixels up adds 25 /
        // 250 = 0.1, giving 50.
        const double travelled = horizontal ? e.position.x - mouseDragStartPos.x : mouseDragStartPos.y - e.position.y;
        proportion = valueToProportionOfLength (valueOnMouseDown) + travelled / pixelsForFullDragExtent;
    }

    // The proportion is clamped to 0 to 1 before the value is snapped.
    const double newValue = proportionOfLengthToValue (juce::jlimit (0.0, 1.0, proportion));
    setValue (snapValue (newValue), juce::sendNotificationSync);
}

void Slider::mouseUp (const juce::MouseEvent&)
{
    // Only a release whose press started a gesture ends one, so sliderDragStarted and
    // sliderDragEnded stay paired.
    if (! dragsAccepted)
        return;

    dragsAccepted = false;
    endGesture();
}

void Slider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! inputEnabled || ! scrollWheelEnabled || ! isEnabled())
    {
        // While input is disabled, the wheel goes to the base class, which passes it on to the
        // parent.
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    // The wheel is ignored while a mouse button is held, so it cannot start a second gesture
    // inside a drag.
    if (e.mods.isAnyMouseButtonDown() || maximum <= minimum)
        return;

    if (valueBox != nullptr)
        valueBox->hideEditor (false);

    // The larger axis wins: a horizontal move counts negated, and a reversed wheel flips the sign.
    const float amount = (std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY)
                         * (wheel.isReversed ? -1.0f : 1.0f);
    // Each unit of wheel movement shifts the value by 15 percent of the range, clamped. For
    // example, with a range of -50 to 50, interval 1, value 0 and deltaY 0.1, the proportion
    // becomes 0.515, the value 1.5 and the delta 1.5, and then one step of +1 is applied.
    const double position = juce::jlimit (0.0, 1.0, valueToProportionOfLength (value) + amount * 0.15);
    const double delta = proportionOfLengthToValue (position) - value;

    // One step of the interval per notch, whatever the wheel's speed.
    const double step = delta == 0.0 ? 0.0 : (interval > 0.0 ? interval : std::abs (delta)) * (delta < 0.0 ? -1.0 : 1.0);

    // At either end of the range the clamped delta is 0, so the step is 0 and setValue changes
    // nothing, yet gesture start and end are still sent.
    beginGesture();
    setValue (snapValue (value + step), juce::sendNotificationSync);
    endGesture();
}
} // namespace TuningEditor
