#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace TuningEditor
{
// The value control of the tuning page: a small box that shows one value as text and changes
// it by a vertical mouse drag, by the mouse wheel (one step per notch) or by typing. A note
// slider shows note names; a cent slider shows plain integers. The value box covers the whole
// slider and is all that is drawn.
//
// Every change the user makes is one gesture: sliderDragStarted, the changes (sliderValueChanged,
// synchronous), sliderDragEnded; a drag, a wheel notch and a typed value alike. Values set by
// the program notify as asked and are never part of a gesture. Message thread only.
class Slider : public juce::Component,
               public juce::SettableTooltipClient,
               private juce::AsyncUpdater,
               private juce::Label::Listener
{
public:
    enum SliderStyle
    {
        LinearHorizontal = 0,
        LinearVertical = 1,
        LinearBar = 2,
        LinearBarVertical = 3
    };

    enum TextEntryBoxPosition
    {
        NoTextBox = 0,
        TextBoxLeft,
        TextBoxRight,
        TextBoxAbove,
        TextBoxBelow
    };

    // The framework slider's colour ids, which the page sets.
    enum ColourIds
    {
        textBoxTextColourId = 0x1001400,
        textBoxBackgroundColourId = 0x1001500,
        textBoxHighlightColourId = 0x1001600,
        textBoxOutlineColourId = 0x1001700
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void sliderValueChanged (Slider* slider) = 0;
        virtual void sliderDragStarted (Slider*) {}
        virtual void sliderDragEnded (Slider*) {}
    };

    // The pixels a relative drag takes to cross the whole range.
    static constexpr double pixelsForFullDragExtent = 250.0;

    Slider();
    ~Slider() override;

    void setRange (double newMinimum, double newMaximum, double newInterval);
    double getMinimum() const noexcept  { return minimum; }
    double getMaximum() const noexcept  { return maximum; }
    double getInterval() const noexcept { return interval; }

    void setSliderStyle (SliderStyle newStyle);
    SliderStyle getSliderStyle() const noexcept { return style; }

    // The box always covers the whole slider; position and size are kept, not used for layout.
    void setTextBoxStyle (TextEntryBoxPosition position, bool isReadOnly, int boxWidth, int boxHeight);
    void setTextBoxIsEditable (bool shouldBeEditable);
    bool isTextBoxEditable() const noexcept { return editableText; }

    void setValue (double newValue, juce::NotificationType notification = juce::sendNotificationAsync);
    double getValue() const noexcept { return value; }

    void setSliderSnapsToMousePosition (bool shouldSnap) noexcept { snapsToMousePosition = shouldSnap; }
    void setScrollWheelEnabled (bool enabled) noexcept            { scrollWheelEnabled = enabled; }

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    // 0: a note name with its octave (user scales, 60 is "C 4"); 1: a sign and a name (user
    // octaves, -11 is "-C#").
    int noteTextMode = 0;

    // While false, mouse down, drag and wheel do nothing (the wheel goes to the parent).
    bool inputEnabled = true;

    // The value when the last mouse-down started a drag; the wheel, typing and setValue leave it.
    double getValueAtMouseDown() const noexcept { return valueAtMouseDown; }

    // The value before the last gesture (drag, wheel notch or typed value) began.
    double getValueAtGestureStart() const noexcept { return valueAtGestureStart; }

    // True from sliderDragStarted to sliderDragEnded.
    bool isInGesture() const noexcept { return inGesture; }

    virtual double getValueFromText (const juce::String& text);
    virtual double getValueFromNoteText (const juce::String& text);
    virtual juce::String getTextFromValue (double v);
    virtual juce::String getNoteTextFromValue (double v);
    virtual double proportionOfLengthToValue (double proportion);
    virtual double valueToProportionOfLength (double v);
    virtual double snapValue (double attemptedValue) { return attemptedValue; }

    // Whether a typed text may become a value: its characters and, while a user octave is
    // edited, its length.
    bool acceptsTypedText (const juce::String& text) const;

    juce::Label* getValueBox() const noexcept { return valueBox.get(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void colourChanged() override;
    void enablementChanged() override;

protected:
    virtual void startedDragging() {}
    virtual void stoppedDragging() {}
    virtual void valueChanged() {}

private:
    void handleAsyncUpdate() override;
    void labelTextChanged (juce::Label*) override;

    bool isNoteSlider() const noexcept { return style == LinearBarVertical; }
    double constrainedValue (double v) const noexcept;
    void updateText();
    void rebuildValueBox();
    void applyValueBoxEditing();
    void dragTo (const juce::MouseEvent& e);
    void beginGesture();
    void endGesture();
    void notifyValueChanged();

    SliderStyle style = LinearHorizontal;
    double minimum = 0.0, maximum = 10.0, interval = 0.0, value = 0.0;
    int numDecimalPlaces = 7;
    TextEntryBoxPosition textBoxPosition = TextBoxLeft;
    int textBoxWidth = 80, textBoxHeight = 20;
    bool editableText = true;
    bool editOnSingleClick = false;      // set by setTextBoxIsEditable; a rebuilt box edits on a double click
    bool snapsToMousePosition = true;
    bool scrollWheelEnabled = true;

    int sliderRegionStart = 0, sliderRegionSize = 200;
    double valueOnMouseDown = 0.0, valueAtMouseDown = 0.0, valueAtGestureStart = 0.0;
    juce::Point<float> mouseDragStartPos;
    bool dragsAccepted = false;
    bool inGesture = false;

    std::unique_ptr<juce::Label> valueBox;
    std::vector<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Slider)
};
} // namespace TuningEditor
