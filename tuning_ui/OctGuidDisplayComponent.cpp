/*
 * Paints the held-key picture of one pitch class over the large keyboard when pitchClassOnFlags
 * marks it, and a transparent picture otherwise.
 */
#include "tuning_ui/OctGuidDisplayComponent.h"

#include "data/tuning/TuningGlobals.h"
#include "tuning_ui/TuningArt.h"

OctGuidDisplayComponent::OctGuidDisplayComponent (int pitchClassToShow)
    : pitchClass (pitchClassToShow),
      offImage (tuning_art::transparent (width, height))
{
    for (int j = 0; j < 12; ++j)
        keyImages[(size_t) j] = tuning_art::keyGuide (j);

    setSize (width, height);
    // The overlay takes no clicks, so they reach the keyboard beneath it.
    setInterceptsMouseClicks (false, false);
}

bool OctGuidDisplayComponent::isLit() const noexcept
{
    return juce::isPositiveAndBelow (pitchClass, 12) && pitchClassOnFlags[pitchClass] != 0;
}

void OctGuidDisplayComponent::paint (juce::Graphics& g)
{
    // A pitch class outside 0 to 11 paints nothing.
    if (! juce::isPositiveAndBelow (pitchClass, 12))
        return;

    g.setOpacity (1.0f);
    g.drawImage (isLit() ? keyImages[(size_t) pitchClass] : offImage,
                 juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height));
}
