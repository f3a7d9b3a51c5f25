/*
 * Paints the held-note mark of one note, choosing among pictures built once in the constructor: a
 * transparent one when the note is not held, the pitch class's mark when it is, and a separate
 * mark for note 127.
 */
#include "tuning_ui/KbdGuidDisplayComponent.h"

#include "data/tuning/TuningGlobals.h"
#include "tuning_ui/TuningArt.h"

KbdGuidDisplayComponent::KbdGuidDisplayComponent (int note)
    : noteNumber (note),
      offImage (tuning_art::transparent (width, height)),
      topNoteImage (tuning_art::topOctaveKeyMark())
{
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
        pitchClassImages[(size_t) pitchClass] = tuning_art::octaveKeyMark (pitchClass);

    setSize (width, height);
}

bool KbdGuidDisplayComponent::isLit() const noexcept
{
    return juce::isPositiveAndBelow (noteNumber, 128) && noteOnFlags[noteNumber] != 0;
}

void KbdGuidDisplayComponent::paint (juce::Graphics& g)
{
    if (! juce::isPositiveAndBelow (noteNumber, 128))
        return;

    const juce::Image* image = &offImage;
    if (isLit())
        image = noteNumber == 127 ? &topNoteImage : &pitchClassImages[(size_t) (noteNumber % 12)];

    g.setOpacity (1.0f);
    g.drawImage (*image, juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height));
}
