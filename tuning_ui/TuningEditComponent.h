#pragma once

#include "base/ListenerHolder.h"
#include "base/ScopedListenerRegistration.h"
#include "data/DataChangeBroadcaster.h"
#include "data/tuning/TuningGlobals.h"
#include "tuning_ui/KbdDisplayComponent.h"
#include "tuning_ui/KbdGuidDisplayComponent.h"
#include "tuning_ui/OctGuidDisplayComponent.h"
#include "tuning_ui/TuningEditorSlider.h"
#include "ui/ImageTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace x40893_midi { class NoteOnOffReceiver; }

// An observer list of the page that nothing registers with; kept for those who may.
class TuneDisplayComponentListener
{
public:
    virtual ~TuneDisplayComponentListener() = default;
};

// The MICROTUNING page: one of twelve user tunings (six user octaves, six user scales) edited
// note by note on a pair of sliders per key over a one-octave keyboard, eleven octave keys to
// page through a user scale, the notes played on the instrument lit on both, and the buttons
// that write, receive, initialise or template the tuning.
//
// Showing a tuning never changes it: the edit buffer is loaded from the library and shown, and
// only a finished edit (drag, wheel notch, typed value, INITIALIZE) reaches the library, as one
// undo step. While the page is the current tab, the shown tuning is sent to the instrument, and
// so is every value a slider passes through while the user moves it. Message thread only.
class TuningEditComponent : public juce::Component,
                            public KbdDisplayComponentListener,
                            public juce::AsyncUpdater,
                            public ListenerHolder<TuneDisplayComponentListener>,
                            public data::DataChangeObserver,
                            public KbdGuidDisplayComponentListener,
                            public TuningEditor::Slider::Listener,
                            public juce::ChangeListener,
                            public juce::KeyListener,
                            public juce::Button::Listener
{
public:
    // The command buttons' command ids.
    static constexpr int writeTuningCommand = 31;
    static constexpr int receiveTuningCommand = 30;
    static constexpr int tuningTemplateCommand = 18;

    // The main tab bar's index of this page.
    static constexpr int tuningTabIndex = 5;

    TuningEditComponent();
    ~TuningEditComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    // The main tab bar tells the page of every change of tab.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void dataChanged() override;
    void kbdDisplayClicked (int octaveIndex) override;
    void noteStateChanged (int noteNumber) override;
    void sliderValueChanged (TuningEditor::Slider* slider) override;
    void sliderDragStarted (TuningEditor::Slider* slider) override;
    void sliderDragEnded (TuningEditor::Slider* slider) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;
    void buttonClicked (juce::Button* button) override;
    void handleAsyncUpdate() override;

    // Makes slot 0 to 11 current and loads it; a slot above 11 loads nothing.
    void selectTuningSlot (int slot);

    // The page's children, for the tests and the shell.
    TuningEditor::Slider& getNoteSlider (int column) { return *noteSliders[(size_t) column]; }
    TuningEditor::Slider& getCentSlider (int column) { return *centSliders[(size_t) column]; }
    ui::ImageTextButton& getWriteButton()            { return *writeButton; }
    ui::ImageTextButton& getReceiveButton()          { return *receiveButton; }
    ui::ImageTextButton& getInitializeButton()       { return *initializeButton; }
    ui::ImageTextButton& getTemplateButton()         { return *templateButton; }
    ui::ImageTextButton& getScaleSlotButton (int i)  { return *scaleSlotButtons[(size_t) i]; }
    ui::ImageTextButton& getOctaveSlotButton (int i) { return *octaveSlotButtons[(size_t) i]; }
    KbdDisplayComponent& getOctaveKey (int i)        { return *kbdDisplays[(size_t) i]; }
    KbdGuidDisplayComponent& getKeyGuide (int note)  { return *kbdGuides[(size_t) note]; }
    OctGuidDisplayComponent& getOctaveGuide (int j)  { return *octGuides[(size_t) j]; }
    juce::Label& getOctaveLabel (int i)              { return *octaveLabels[(size_t) i]; }
    x40893_midi::NoteOnOffReceiver& getNoteReceiver() { return *noteReceiver; }

    // True when the button shows the pressed art (the current slot's button).
    bool showsPressedArt (const ui::ImageTextButton& button) const;

private:
    bool isUserScaleSelected() const noexcept { return currentTuningSlot >= 6; }
    int lowestNote() const noexcept          { return isUserScaleSelected() ? 0 : -12; }
    int columnOf (TuningEditor::Slider* slider, bool& isCentSlider) const;

    // Sends the current slot's tuning while the page is shown; the library is left as it is.
    void sendCurrentTuning();
    void updateNoteSliderRanges();
    void updateSlotButtonImages();
    void updateOctaveLabels();
    // Shows the edit buffer's entries of the shown octave; the slider kept (one held by the user)
    // keeps its value.
    void refreshSliders (const TuningEditor::Slider* keep = nullptr);
    TuningEditor::Slider* sliderInGesture() const;
    void updateHeldNoteMarks();
    void releaseHeldNotes();

    void storeCentOffset (int cents, int base, int column);
    void storeNoteNumber (int note, int base, int column);
    void commitNoteEdit (int note, int base, int column);
    void handleCentSliderChange (int column, int base);
    void handleNoteSliderChange (int column, int base);
    // Puts the value of a slider held by the user into the edit buffer and sends it.
    void storeHeldValue (TuningEditor::Slider& slider);
    void finishEdit (TuningEditor::Slider& slider, int column, bool isCentSlider, int base);

    // Whether the edit buffer differs from the library slot it was loaded from.
    bool editBufferDiffersFromSlot() const;
    void reloadCurrentSlot();

    std::unique_ptr<ui::ImageTextButton> makeButton (const juce::String& caption, juce::Rectangle<int> bounds);

    std::unique_ptr<ui::ImageTextButton> writeButton, receiveButton, initializeButton;
    std::array<std::unique_ptr<ui::ImageTextButton>, 6> scaleSlotButtons, octaveSlotButtons;
    std::array<std::unique_ptr<TuningEditor::Slider>, 12> noteSliders, centSliders;
    std::array<std::unique_ptr<juce::Label>, 11> octaveLabels;
    std::unique_ptr<ui::ImageTextButton> templateButton;
    std::array<std::unique_ptr<KbdDisplayComponent>, 11> kbdDisplays;
    std::array<std::unique_ptr<OctGuidDisplayComponent>, 12> octGuides;
    std::array<std::unique_ptr<KbdGuidDisplayComponent>, 128> kbdGuides;
    juce::Image backgroundImage, normalButtonArt, pressedButtonArt;

    // Once true, every refresh ends by sending the current tuning (while the page is shown).
    bool commitOnRefresh = false;

    // An edit gesture touched the edit buffer since the last refresh was requested.
    bool tuningEditPending = false;

    // The model changed during an edit; the page reloads the slot once the edit has ended.
    bool reloadWhenEditEnds = false;

    std::unique_ptr<x40893_midi::NoteOnOffReceiver> noteReceiver;

    // Last: leaves the broadcaster before anything else of the page goes.
    std::unique_ptr<ScopedListenerRegistration<data::DataChangeBroadcaster, data::DataChangeObserver>> dataRegistration;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TuningEditComponent)
};
