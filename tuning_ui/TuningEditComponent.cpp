/*
 * Implements the tuning editor page, where twelve pairs of note and cent sliders over a keyboard
 * picture edit one of two things. For slots 0 to 5 they edit a user octave of twelve entries. For
 * slots 6 to 11 they edit one twelve-note window of a 128-entry user scale, paged by
 * displayedOctave. Dragged values are written straight into the global edit buffers as TuningNote
 * entries and transmitted. When a drag ends, a buffer that differs from the library slot becomes
 * one undo transaction. handleAsyncUpdate repaints, refreshes sliders from the buffer and, once
 * commitOnRefresh is set, transmits. Held MIDI notes repaint the octave and key guides.
 */
#include "tuning_ui/TuningEditComponent.h"

#include "data/actions/ApplicationUndoManager.h"
#include "data/tuning/CurrentTuneOctData.h"
#include "data/tuning/CurrentTuneScaleData.h"
#include "data/DataCenter.h"
#include "data/actions/SetTuneOctEditAction.h"
#include "data/actions/SetTuneScaleEditAction.h"
#include "data/tuning/TuningNote.h"
#include "midi/notes/NoteOnOffReceiver.h"
#include "tuning_ui/OwnFontLabel.h"
#include "tuning_ui/TuningArt.h"
#include "ui/ApplicationLink.h"
#include "ui/FontLibrary.h"

#include <cstring>

using x40893_data::CurrentTuneOctData;
using x40893_data::CurrentTuneScaleData;

namespace
{
// Sliders per page, one pair per key of the octave shown.
constexpr int numColumns = 12;
// Octave keys 0 to 10 cover notes 0 to 127, so the last one holds only notes 120 to 127.
constexpr int numOctaves = 11;

// A faint light tint laid over the button art when hovered or pressed.
const juce::Colour overlayColour { 0x25e4e4e4 };
const juce::Colour blackText { 0xff000000 };
const juce::Colour whiteText { 0xffffffff };
// Half-transparent white for octave labels other than the one being edited.
const juce::Colour dimmedLabel { 0x80ffffff };
// Fully transparent, used to hide the value boxes of the four keys above note 127.
const juce::Colour hiddenText { 0x00ffffff };

// Top-left corners of a column's note slider and cent slider; onBlackKey picks white text,
// otherwise black.
struct ColumnPlace
{
    int noteX, noteY, centX, centY;
    bool onBlackKey;
};

// Where each key's pair of sliders sits: white keys low on the white keys of the picture, black
// keys on the black ones.
constexpr ColumnPlace columnPlaces[numColumns] = {
    { 127, 320, 130, 288, false }, { 152, 240, 155, 208, true },  { 191, 320, 194, 288, false },
    { 230, 240, 233, 208, true },  { 255, 320, 258, 288, false }, { 319, 320, 322, 288, false },
    { 344, 240, 347, 208, true },  { 383, 320, 386, 288, false }, { 415, 240, 418, 208, true },
    { 447, 320, 450, 288, false }, { 486, 240, 489, 208, true },  { 511, 320, 514, 288, false }
};

// The x of the six slot buttons, shared by the scale row (y 40) and the octave row (y 104).
constexpr int slotButtonX[6] = { 113, 206, 299, 393, 486, 579 };

juce::Colour columnTextColour (int column) { return columnPlaces[column].onBlackKey ? whiteText : blackText; }

// Views the raw edit buffers as TuningNote entries. The scale buffer is indexed by note 0 to 127,
// the octave buffer by column 0 to 11.
TuningNote* scaleEntries() { return reinterpret_cast<TuningNote*> (x40893_data::tuneScaleEditBuffer); }
TuningNote* octaveEntries() { return reinterpret_cast<TuningNote*> (x40893_data::tuneOctEditBuffer); }

// One flag per entry of the edit buffer: 1 when the entry shows as the next note with negative cents.
juce::uint8* negativeCentFlags (bool scale)
{
    // The flags live in the data singletons, so refreshSliders records how each entry is shown and
    // the store functions read that back when writing.
    return scale ? Singleton<CurrentTuneScaleData>::getInstance()->negativeCentFlags
                 : Singleton<CurrentTuneOctData>::getInstance()->negativeCentFlags;
}
} // namespace

//==============================================================================
TuningEditComponent::TuningEditComponent()
    : normalButtonArt (tuning_art::buttonNormal()),
      pressedButtonArt (tuning_art::buttonPressed())
{
    // 1. The command buttons.
    writeButton = makeButton ("WRITE", { 579, 198, 80, 24 });
    receiveButton = makeButton ("RECEIVE", { 579, 163, 80, 24 });
    initializeButton = makeButton ("INITIALIZE", { 579, 286, 80, 24 });

    // 2. The slot buttons: user scales above, user octaves below.
    for (int i = 0; i < 6; ++i)
    {
        // Scale button i selects slot 6 + i; octave button i selects slot i.
        scaleSlotButtons[(size_t) i] = makeButton (juce::String (i + 1), { slotButtonX[i], 40, 80, 24 });
        octaveSlotButtons[(size_t) i] = makeButton (juce::String (i + 1), { slotButtonX[i], 104, 80, 24 });
    }

    // 3. The sliders, note sliders first.
    auto makeSlider = [this] (const juce::String& name, juce::Rectangle<int> bounds)
    {
        auto slider = std::make_unique<TuningEditor::Slider>();
        slider->setName (name);
        slider->setBounds (bounds);
        addAndMakeVisible (*slider);
        return slider;
    };
    // Note sliders are 38 x 18 at each column's note position; the cent sliders that follow are 32
    // x 18.
    for (int column = 0; column < numColumns; ++column)
        noteSliders[(size_t) column] = makeSlider ("NoteSlider " + juce::String (column),
                                                   { columnPlaces[column].noteX, columnPlaces[column].noteY, 38, 18 });
    for (int column = 0; column < numColumns; ++column)
        centSliders[(size_t) column] = makeSlider ("CentSlider " + juce::String (column),
                                                   { columnPlaces[column].centX, columnPlaces[column].centY, 32, 18 });

    // 4. The octave labels.
    for (int k = 0; k < numOctaves; ++k)
    {
        // Label 0 reads "C-1" and label k reads "C k-1", so the labels name octaves -1 to 9.
        auto label = std::make_unique<OwnFontLabel> ("OctaveLabel " + juce::String (k), k == 0 ? "C-1" : "C " + juce::String (k - 1));
        label->setBounds (113 + 42 * k, 385, 27, 15);
        label->setFont (juce::Font (11.0f, juce::Font::plain));
        label->setJustificationType (juce::Justification::centredLeft);
        label->setEditable (false, false, false);
        // Octave 5 (C 4) starts white; updateOctaveLabels recolours all labels on the first
        // refresh.
        label->setColour (juce::Label::textColourId, k == 5 ? whiteText : dimmedLabel);
        label->setColour (juce::TextEditor::textColourId, blackText);
        label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        addAndMakeVisible (*label);
        octaveLabels[(size_t) k] = std::move (label);
    }

    // 5. TEMPLATE.
    templateButton = makeButton ("TEMPLATE", { 579, 325, 80, 24 });

    // 6. The keyboard picture.
    backgroundImage = tuning_art::keyboardPicture();

    // 7. The command buttons' caption.
    const auto& captionFont = Singleton<ui::FontLibrary>::getInstance()->getFont ("HeaderModeButton");
    for (auto* button : { writeButton.get(), receiveButton.get(), initializeButton.get(), templateButton.get() })
    {
        button->setTextFont (captionFont);
        button->setTextColour (juce::Colour (0xffd3d3d3));
    }

    // 8. The sliders' ranges, styles and value boxes.
    for (int column = 0; column < numColumns; ++column)
    {
        auto& cent = *centSliders[(size_t) column];
        // Cents run from -50 to 49. An entry with 50 cents or more is shown as the next note with
        // negative cents.
        cent.setRange (-50, 49, 1);
        cent.setSliderStyle (TuningEditor::Slider::LinearVertical);

        auto& note = *noteSliders[(size_t) column];
        // This is the scale range; updateNoteSliderRanges switches it to -12..23 for user octaves.
        note.setRange (0, 127, 1);
        note.setSliderStyle (TuningEditor::Slider::LinearBarVertical);

        for (auto* slider : { &note, &cent })
        {
            slider->setTextBoxStyle (TuningEditor::Slider::TextBoxAbove, false, 80, 20);
            slider->setColour (TuningEditor::Slider::textBoxOutlineColourId, columnTextColour (column));
            slider->setColour (TuningEditor::Slider::textBoxTextColourId, columnTextColour (column));
            slider->setColour (TuningEditor::Slider::textBoxHighlightColourId, juce::Colour (0xff808080));
            // A click does not jump the value to the click point.
            slider->setSliderSnapsToMousePosition (false);
            slider->setTextBoxIsEditable (true);
            // Every slider reports to this page, which stores only values moved during a gesture.
            slider->addListener (this);
        }
    }

    // 9. The octave keys, the octave guides and the key guides.
    for (int i = 0; i < numOctaves; ++i)
    {
        // Octave key i stands for octave i, and its clicks reach kbdDisplayClicked.
        auto key = std::make_unique<KbdDisplayComponent> (i);
        key->addListener (this);
        key->setName ("Kbd :" + juce::String (i));
        addAndMakeVisible (*key);
        kbdDisplays[(size_t) i] = std::move (key);
    }
    // One octave guide per pitch class, repainted by noteStateChanged.
    for (int j = 0; j < 12; ++j)
    {
        auto guide = std::make_unique<OctGuidDisplayComponent> (j);
        guide->setName ("KbdGuid :" + juce::String (j));
        addAndMakeVisible (*guide);
        octGuides[(size_t) j] = std::move (guide);
    }
    // One key guide per MIDI note. They ignore the mouse, so clicks reach what lies beneath.
    for (int k = 0; k < 128; ++k)
    {
        auto guide = std::make_unique<KbdGuidDisplayComponent> (k);
        guide->setName ("OctGuid :" + juce::String (k));
        guide->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*guide);
        kbdGuides[(size_t) k] = std::move (guide);
    }

    // 10. The note sliders' form for the current slot.
    updateNoteSliderRanges();

    // 11. The command buttons trigger their commands through the application's command manager.
    if (auto* link = ui::ApplicationLink::get())
    {
        // Without an ApplicationLink, these three buttons trigger no command.
        auto& commands = link->getCommandManager();
        writeButton->setCommandToTrigger (&commands, writeTuningCommand, false);
        receiveButton->setCommandToTrigger (&commands, receiveTuningCommand, false);
        templateButton->setCommandToTrigger (&commands, tuningTemplateCommand, false);
    }

    // 12. Octave keys and sliders in front.
    for (auto& key : kbdDisplays)
        key->toFront (false);
    for (auto& slider : noteSliders)
        slider->toFront (false);
    for (auto& slider : centSliders)
        slider->toFront (false);

    // 13. The arrow keys, whenever the focus lies on the page or inside it. The page can hold the
    // focus itself, so that they work before anything on it was clicked.
    addKeyListener (this);
    setWantsKeyboardFocus (true);

    // 14.
    setSize (790, 450);

    // 15. Buttons keep no focus (TEMPLATE keeps the framework's default).
    for (auto* button : { writeButton.get(), receiveButton.get(), initializeButton.get() })
        button->setWantsKeyboardFocus (false);
    for (int i = 0; i < 6; ++i)
    {
        scaleSlotButtons[(size_t) i]->setWantsKeyboardFocus (false);
        octaveSlotButtons[(size_t) i]->setWantsKeyboardFocus (false);
    }

    // 16. After the octave keys, which so hear of a data change before the page.
    dataRegistration = std::make_unique<ScopedListenerRegistration<data::DataChangeBroadcaster, data::DataChangeObserver>> (
        *Singleton<data::DataChangeBroadcaster>::getInstance(), *this);

    // 17. User scale 1; the first refresh sends nothing.
    currentTuningSlot = 6;
    // Slot 6 is user scale 1, so its buffer is loaded before the ranges and slot buttons follow
    // that slot.
    Singleton<CurrentTuneScaleData>::getInstance()->loadUserScale (0);
    updateNoteSliderRanges();
    updateSlotButtonImages();
    // selectTuningSlot has not run yet, so commitOnRefresh is not set by it and this refresh only
    // fills the sliders.
    triggerAsyncUpdate();

    // 18. The notes played on the instrument.
    noteReceiver = std::make_unique<x40893_midi::NoteOnOffReceiver>();
    noteReceiver->addListener (this);
    // Draws the held-note marks once before any note event arrives.
    updateHeldNoteMarks();
}

TuningEditComponent::~TuningEditComponent()
{
    // Cancels a pending refresh so handleAsyncUpdate cannot run on a page being destroyed. The
    // note listener and data registration are then dropped before the members go.
    cancelPendingUpdate();
    noteReceiver->removeListener (this);
    dataRegistration.reset();
}

std::unique_ptr<ui::ImageTextButton> TuningEditComponent::makeButton (const juce::String& caption, juce::Rectangle<int> bounds)
{
    // Each button starts with the normal art, no separate hover image but an overlay tint, and the
    // pressed art with a tint when down. Slot buttons are re-skinned later by
    // updateSlotButtonImages.
    auto button = std::make_unique<ui::ImageTextButton> (caption);
    addAndMakeVisible (*button);
    button->setButtonText (caption);
    button->addListener (this);
    button->setImages (false, true, false,
                       normalButtonArt, 1.0f, juce::Colours::transparentBlack,
                       {}, 1.0f, overlayColour,
                       pressedButtonArt, 1.0f, overlayColour);
    button->setBounds (bounds);
    return button;
}

//==============================================================================
void TuningEditComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    // The 1090 x 696 picture scales by 0.5 to 545 x 348 and is centred in this 545 x 349 box.
    g.drawImageWithin (backgroundImage, 113, 0, 545, 349, juce::RectanglePlacement::centred);
}

void TuningEditComponent::resized()
{
    // Octave keys sit side by side from x 113 at y 364, each placed at the running sum of the
    // widths before it.
    float x = 113.0f;
    for (auto& key : kbdDisplays)
    {
        key->setBounds (juce::roundToInt (x), 364, key->getWidth(), key->getHeight());
        x += (float) key->getWidth();
    }

    for (auto& guide : octGuides)
        guide->setBounds (113, 163, guide->getWidth(), guide->getHeight());

    // Key guide k goes over octave key k / 12, at x 113 + 42 * (k / 12). For example, note 60
    // lands at 113 + 42 * 5 = 323.
    for (int k = 0; k < 128; ++k)
    {
        auto& guide = *kbdGuides[(size_t) k];
        guide.setBounds (113 + 42 * (k / 12), 364, guide.getWidth(), guide.getHeight());
        guide.toFront (false);
    }

    // Takes the focus on any layout while the page is visible and nothing inside it holds the
    // focus, so the arrow keys work at once.
    if (isShowing() && ! hasKeyboardFocus (true))
        grabKeyboardFocus();
}

void TuningEditComponent::mouseDown (const juce::MouseEvent&)
{
    // A click on the page's own area moves the focus here for the arrow keys.
    grabKeyboardFocus();
}

//==============================================================================
void TuningEditComponent::selectTuningSlot (int slot)
{
    currentTuningSlot = (std::uint8_t) slot;

    // Slots 6 to 11 load user scale slot - 6 into the scale buffer; slots 0 to 5 load the user
    // octave of that number.
    if (slot >= 6 && slot <= 11)
        Singleton<CurrentTuneScaleData>::getInstance()->loadUserScale (slot - 6);
    else if (slot >= 0 && slot <= 5)
        Singleton<CurrentTuneOctData>::getInstance()->loadUserOctave (slot);

    updateNoteSliderRanges();
    updateHeldNoteMarks();
    updateSlotButtonImages();
    // From now on every refresh transmits, so choosing a slot, or the reload after a data change,
    // is heard.
    commitOnRefresh = true;
    triggerAsyncUpdate();
}

void TuningEditComponent::handleAsyncUpdate()
{
    // Several triggerAsyncUpdate calls collapse into one pass on the message thread.
    for (auto& key : kbdDisplays)
        key->repaint();

    refreshSliders();
    updateOctaveLabels();

    if (commitOnRefresh)
        sendCurrentTuning();
}

void TuningEditComponent::sendCurrentTuning()
{
    // A slot beyond 11 has no buffer to send.
    if (currentTuningSlot > 11)
        return;

    // The transmit functions are static and send whatever the chosen edit buffer holds.
    if (isUserScaleSelected())
        CurrentTuneScaleData::transmitEditBuffer();
    else
        CurrentTuneOctData::transmitEditBuffer();
}

void TuningEditComponent::updateNoteSliderRanges()
{
    // Octave entries are semitone offsets from -12 to 23, scale entries are notes 0 to 127. The
    // slider's noteTextMode follows the same choice.
    const bool octave = currentTuningSlot <= 5;
    for (auto& slider : noteSliders)
    {
        slider->noteTextMode = octave ? 1 : 0;
        if (octave)
            slider->setRange (-12, 23, 1);
        else
            slider->setRange (0, 127, 1);
    }
}

bool TuningEditComponent::showsPressedArt (const ui::ImageTextButton& button) const
{
    // Compares pixel data identity, so an equal-looking image with its own pixel data would not
    // count as pressed.
    return button.getNormalImage().getPixelData() == pressedButtonArt.getPixelData();
}

void TuningEditComponent::updateSlotButtonImages()
{
    // Slots 0 to 5 map to octave buttons and 6 to 11 to scale buttons. The current slot shows
    // pressed art in every state, the rest normal art.
    for (int slot = 0; slot < 12; ++slot)
    {
        auto& button = slot < 6 ? *octaveSlotButtons[(size_t) slot] : *scaleSlotButtons[(size_t) slot - 6];
        const auto& art = slot == currentTuningSlot ? pressedButtonArt : normalButtonArt;
        button.setImages (false, true, true,
                          art, 1.0f, juce::Colours::transparentBlack,
                          art, 1.0f, juce::Colours::transparentBlack,
                          art, 1.0f, juce::Colours::transparentBlack);
    }
}

void TuningEditComponent::updateOctaveLabels()
{
    for (int k = 0; k < numOctaves; ++k)
    {
        // Only while a scale is edited is the displayed octave's label white; in octave mode all
        // labels are dimmed.
        const bool shown = isUserScaleSelected() && k == displayedOctave;
        octaveLabels[(size_t) k]->setColour (juce::Label::textColourId, shown ? whiteText : dimmedLabel);
    }
}

void TuningEditComponent::updateHeldNoteMarks()
{
    updatePitchClassOnFlags();
    for (auto& guide : octGuides)
        guide->repaint();
}

void TuningEditComponent::releaseHeldNotes()
{
    // After the receiver drops its held notes, the marks are redrawn so no key stays lit.
    noteReceiver->releaseAllNotes();
    updateHeldNoteMarks();
}

//==============================================================================
void TuningEditComponent::refreshSliders (const TuningEditor::Slider* keep)
{
    // keep names a slider being dragged; its value is left where the user holds it while the
    // others follow the buffer.
    const bool scale = isUserScaleSelected();
    // Scale page k covers entries 12k to 12k + 11; for example, displayedOctave 5 covers notes 60
    // to 71.
    const int base = displayedOctave * 12;
    // Octave 10 holds only notes 120 to 127, so columns 8 to 11 have no entry there.
    const bool topOctave = scale && displayedOctave == 10;

    // Shown without notification: showing an entry never writes it back.
    int shownNotes[numColumns] = {};
    for (int column = 0; column < numColumns; ++column)
    {
        // Octave entries use the column directly. Scale entries past 127 are skipped, so their
        // shown note stays 0.
        const int entry = scale ? base + column : column;
        if (scale && entry > 127)
            continue;

        const auto note = scale ? scaleEntries()[entry] : octaveEntries()[entry];
        // Scale entries keep the note in the low seven bits; octave entries decode through
        // getOctaveNote.
        const int noteValue = scale ? (note.note & 0x7F) : note.getOctaveNote();
        auto shown = TuningNote::show (noteValue, note.getFraction());

        // An entry of 50 cents or more above the highest note cannot borrow from the note above:
        // it shows as the highest note with as many cents as the slider holds.
        const int highest = scale ? 127 : 23;
        // For example, scale note 127 with 60 cents would show as 128 with -40, so it shows as 127
        // with 49 cents instead.
        if (shown.note > highest)
            shown = { noteValue, 49, false };

        // Recorded so the store functions write the entry back the same way it is shown.
        negativeCentFlags (scale)[entry] = shown.negativeCents ? 1 : 0;

        if (centSliders[(size_t) column].get() != keep)
            centSliders[(size_t) column]->setValue (shown.cents, juce::dontSendNotification);
        shownNotes[column] = shown.note;
    }

    for (int column = 0; column < numColumns; ++column)
        if ((! scale || base + column <= 127) && noteSliders[(size_t) column].get() != keep)
            noteSliders[(size_t) column]->setValue (shownNotes[column], juce::dontSendNotification);

    // The four keys above note 127 show nothing and take nothing while the top octave is shown.
    for (int column = 8; column < numColumns; ++column)
    {
        for (auto* slider : { noteSliders[(size_t) column].get(), centSliders[(size_t) column].get() })
        {
            if (slider == keep)
                continue;

            // Columns 8 to 11 on octave 10 would be notes 128 to 131. They show 0 with invisible
            // boxes and take no input.
            if (topOctave)
            {
                slider->setValue (0, juce::dontSendNotification);
                slider->setColour (TuningEditor::Slider::textBoxOutlineColourId, hiddenText);
                slider->setColour (TuningEditor::Slider::textBoxTextColourId, hiddenText);
                slider->inputEnabled = false;
                slider->setTextBoxIsEditable (false);
            }
            else
            {
                // Colours first: a colour change rebuilds the value box.
                slider->setColour (TuningEditor::Slider::textBoxOutlineColourId, columnTextColour (column));
                slider->setColour (TuningEditor::Slider::textBoxTextColourId, columnTextColour (column));
                slider->inputEnabled = true;
                slider->setTextBoxIsEditable (true);
            }
        }
    }
}

//==============================================================================
void TuningEditComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the tab bar's change messages matter; other broadcasters are ignored.
    auto* tabBar = dynamic_cast<juce::TabbedButtonBar*> (source);
    if (tabBar == nullptr)
        return;

    // Entering the tuning tab sends the current buffer so the instrument matches the page, and
    // clears any notes held from before.
    if (tabBar->getCurrentTabIndex() == tuningTabIndex)
    {
        tuningPageActive = 1;
        sendCurrentTuning();
        releaseHeldNotes();

        if (isShowing())
            grabKeyboardFocus();
        return;
    }

    // Left: nothing more is sent, and no key stays lit for a note-off the page will not show.
    tuningPageActive = 0;
    releaseHeldNotes();
}

void TuningEditComponent::dataChanged()
{
    // The slot is reloaded from the library after any change of the model, undo and redo included.
    if (auto* held = sliderInGesture())
    {
        // An edit under way (a drag) goes on over what the slot holds now: the buffer takes the
        // slot again and only the held key's entry keeps the dragged value, so that its end
        // stores that one entry and nothing of the slot as it was before the change. The held
        // slider itself is left alone; the rest of the page shows the new content.
        reloadCurrentSlot();
        refreshSliders (held);
        storeHeldValue (*held);
        // sliderDragEnded reloads the whole slot once the drag is over.
        reloadWhenEditEnds = true;
        return;
    }

    // With no drag, reselecting the same slot reloads its buffer, refreshes and, with
    // commitOnRefresh set, transmits.
    selectTuningSlot (currentTuningSlot);
}

TuningEditor::Slider* TuningEditComponent::sliderInGesture() const
{
    // Returns the first held slider, checking note before cent in each column, or null when none
    // is held.
    for (int column = 0; column < numColumns; ++column)
        for (auto* slider : { noteSliders[(size_t) column].get(), centSliders[(size_t) column].get() })
            if (slider->isInGesture())
                return slider;

    return nullptr;
}

// Refreshes right away rather than through handleAsyncUpdate, so nothing is transmitted here.
void TuningEditComponent::kbdDisplayClicked (int)
{
    for (auto& key : kbdDisplays)
        key->repaint();

    updateNoteSliderRanges();
    refreshSliders();
    updateOctaveLabels();
    updateHeldNoteMarks();
}

void TuningEditComponent::noteStateChanged (int noteNumber)
{
    // Masked to 0 to 127, so any note number stays inside both guide arrays. For example, note 61
    // repaints pitch-class guide 1 and key guide 61.
    octGuides[(size_t) ((noteNumber & 0x7F) % 12)]->repaint();
    kbdGuides[(size_t) (noteNumber & 0x7F)]->repaint();
}

bool TuningEditComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Only the arrows, and only where they page through a user scale; every other key goes on
    // to the window's command keys. A held slider keeps its octave until it is let go.
    if (! isShowing() || ! isUserScaleSelected() || sliderInGesture() != nullptr)
        return false;

    // Holding any of shift, ctrl, alt or command passes the key on.
    const auto modifiers = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                         | juce::ModifierKeys::altModifier | juce::ModifierKeys::commandModifier;
    if (key.getModifiers().testFlags (modifiers))
        return false;

    int step = 0;
    if (key.getKeyCode() == juce::KeyPress::rightKey)
        step = 1;
    else if (key.getKeyCode() == juce::KeyPress::leftKey)
        step = -1;
    else
        return false;

    // Clamped, so pressing right on octave 10 stays at 10. The marks redraw now, the sliders on
    // the async refresh.
    displayedOctave = (std::uint8_t) juce::jlimit (0, numOctaves - 1, displayedOctave + step);
    updateHeldNoteMarks();
    triggerAsyncUpdate();
    return true;
}

void TuningEditComponent::buttonClicked (juce::Button* button)
{
    // INITIALIZE resets the current slot's buffer. Octave slots get the default octave; scale
    // slots get template 0, then transmit and notify.
    if (button == initializeButton.get())
    {
        if (currentTuningSlot <= 5)
        {
            CurrentTuneOctData::pasteTuneOctDefault();
        }
        else
        {
            CurrentTuneScaleData::pasteTuneScaleTemplate (0);
            Singleton<CurrentTuneScaleData>::getInstance()->transmitAndNotify();
        }

        // Redraws the sliders from the reset buffer.
        triggerAsyncUpdate();
        return;
    }

    for (int i = 0; i < 6; ++i)
    {
        if (button == scaleSlotButtons[(size_t) i].get())
            selectTuningSlot (6 + i);
        else if (button == octaveSlotButtons[(size_t) i].get())
            selectTuningSlot (i);
    }
}

//==============================================================================
int TuningEditComponent::columnOf (TuningEditor::Slider* slider, bool& isCentSlider) const
{
    // isCentSlider is written only when a column is found; -1 means the slider is not on this
    // page.
    for (int column = 0; column < numColumns; ++column)
    {
        if (slider == noteSliders[(size_t) column].get())
        {
            isCentSlider = false;
            return column;
        }

        if (slider == centSliders[(size_t) column].get())
        {
            isCentSlider = true;
            return column;
        }
    }

    return -1;
}

void TuningEditComponent::storeCentOffset (int cents, int base, int column)
{
    const bool scale = isUserScaleSelected();
    const int entry = scale ? base + column : column;
    if (scale && entry > 127)
        return;

    auto& note = scale ? scaleEntries()[entry] : octaveEntries()[entry];
    note.storeCents (juce::jlimit (-50, 49, cents), negativeCentFlags (scale)[entry]);
}

void TuningEditComponent::storeNoteNumber (int noteValue, int base, int column)
{
    // Set even when the entry is out of range, so sliderDragEnded still schedules a refresh.
    tuningEditPending = true;

    const bool scale = isUserScaleSelected();
    const int entry = scale ? base + column : column;
    if (scale && entry > 127)
        return;

    // The slider holds its range; a value from anywhere else is held to it, never wrapped.
    if (scale)
        scaleEntries()[entry].storeScaleNote (juce::jlimit (0, 127, noteValue), negativeCentFlags (true)[entry] != 0);
    else
        octaveEntries()[entry].storeOctaveNote (juce::jlimit (-12, 23, noteValue), negativeCentFlags (false)[entry] != 0);
}

void TuningEditComponent::handleCentSliderChange (int column, int base)
{
    // Both values come from the sliders, so the stored entry combines the moved slider with its
    // partner as shown.
    int cents = (int) centSliders[(size_t) column]->getValue();
    const int noteValue = (int) noteSliders[(size_t) column]->getValue();

    // Nothing below the lowest note to borrow from.
    if (cents < 0 && noteValue == lowestNote())
        cents = 0;

    storeCentOffset (cents, base, column);
    storeNoteNumber (noteValue, base, column);
}

void TuningEditComponent::handleNoteSliderChange (int column, int base)
{
    const int noteValue = (int) noteSliders[(size_t) column]->getValue();
    const int cents = (int) centSliders[(size_t) column]->getValue();

    // Moving the note onto the lowest note while negative cents show zeroes the stored cents. The
    // cent slider keeps its shown value until the page refreshes.
    if (cents < 0 && noteValue == lowestNote())
        storeCentOffset (0, base, column);

    storeNoteNumber (noteValue, base, column);
}

void TuningEditComponent::sliderValueChanged (TuningEditor::Slider* slider)
{
    // Values the page shows itself are not edits.
    if (slider->isInGesture())
        storeHeldValue (*slider);
}

void TuningEditComponent::storeHeldValue (TuningEditor::Slider& slider)
{
    bool isCentSlider = false;
    const int column = columnOf (&slider, isCentSlider);
    if (column < 0)
        return;

    // base = 12 * displayedOctave, so columns index the displayed octave's entries.
    const int base = displayedOctave * 12;
    if (isCentSlider)
        handleCentSliderChange (column, base);
    else
        handleNoteSliderChange (column, base);

    // Heard while it moves; the library follows when the edit ends.
    sendCurrentTuning();
}

void TuningEditComponent::sliderDragStarted (TuningEditor::Slider*)
{
}

void TuningEditComponent::sliderDragEnded (TuningEditor::Slider* slider)
{
    bool isCentSlider = false;
    const int column = columnOf (slider, isCentSlider);
    // The edit is committed or discarded before any pending refresh or reload runs.
    if (column >= 0)
        finishEdit (*slider, column, isCentSlider, displayedOctave * 12);

    // Any store during the drag leaves a refresh pending, which redraws the sliders from the
    // buffer and transmits.
    if (tuningEditPending)
    {
        tuningEditPending = false;
        triggerAsyncUpdate();
    }

    // A data change that came during the drag is applied in full only now.
    if (reloadWhenEditEnds)
    {
        reloadWhenEditEnds = false;
        selectTuningSlot (currentTuningSlot);
    }
}

void TuningEditComponent::finishEdit (TuningEditor::Slider& slider, int column, bool isCentSlider, int base)
{
    const int endValue = (int) slider.getValue();

    // Back where the gesture began: no edit, and nothing it passed through stays in the buffer.
    if (endValue == (int) slider.getValueAtGestureStart())
    {
        // If the drag stored anything, the slot's library content replaces the buffer again.
        if (tuningEditPending)
            reloadCurrentSlot();
        return;
    }

    if (isCentSlider)
    {
        const int noteValue = (int) noteSliders[(size_t) column]->getValue();
        // Negative cents on the lowest note are zeroed here too, as during the drag.
        storeCentOffset (endValue < 0 && noteValue == lowestNote() ? 0 : endValue, base, column);
        commitNoteEdit (noteValue, base, column);
    }
    else
    {
        if ((int) centSliders[(size_t) column]->getValue() < 0 && endValue == lowestNote())
            storeCentOffset (0, base, column);

        commitNoteEdit (endValue, base, column);
    }
}

void TuningEditComponent::commitNoteEdit (int noteValue, int base, int column)
{
    // Set before the range check, so the refresh after the drag runs even when nothing is stored.
    tuningEditPending = true;

    const bool scale = isUserScaleSelected();
    if (scale && base + column > 127)
        return;

    storeNoteNumber (noteValue, base, column);

    // An edit that changes no byte of the slot (a negative cent value on the lowest note, say)
    // is no undo step.
    if (! editBufferDiffersFromSlot())
    {
        reloadCurrentSlot();
        return;
    }

    auto* undoManager = Singleton<application::ApplicationUndoManager>::getInstance();
    if (scale)
    {
        // One transaction per finished drag, so one undo takes back the whole drag.
        undoManager->beginNewTransaction ("PasteTuneScale");
        undoManager->perform (new x40893_action::SetTuneScaleEditAction (CurrentTuneScaleData::getEditorScaleSlot()));
    }
    else
    {
        undoManager->beginNewTransaction ("PasteTuneOct");
        undoManager->perform (new x40893_action::SetTuneOctEditAction (CurrentTuneOctData::getEditorOctaveSlot()));
    }
}

bool TuningEditComponent::editBufferDiffersFromSlot() const
{
    const auto& library = Singleton<x40893_data::DataCenter>::getInstance()->library;

    // Compares each buffer byte with the slot byte's top bit masked off, so a high bit set only in
    // the library is no difference.
    auto differs = [] (const juce::uint8* buffer, const juce::uint8* slot, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            if (buffer[i] != (slot[i] & 0x7F))
                return true;
        return false;
    };

    if (isUserScaleSelected())
    {
        const auto& slot = library.getTuning<x40893_data::TuneScaleData> (CurrentTuneScaleData::getEditorScaleSlot());
        return differs (x40893_data::tuneScaleEditBuffer, slot.binary, sizeof (slot.binary));
    }

    const auto& slot = library.getTuning<x40893_data::TuneOctData> (CurrentTuneOctData::getEditorOctaveSlot());
    return differs (x40893_data::tuneOctEditBuffer, slot.binary, sizeof (slot.binary));
}

void TuningEditComponent::reloadCurrentSlot()
{
    // Loads the editor's own slot, as the data classes report it, back into the edit buffer.
    if (isUserScaleSelected())
        Singleton<CurrentTuneScaleData>::getInstance()->loadUserScale (CurrentTuneScaleData::getEditorScaleSlot());
    else
        Singleton<CurrentTuneOctData>::getInstance()->loadUserOctave (CurrentTuneOctData::getEditorOctaveSlot());
}
