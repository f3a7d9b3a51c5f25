/*
 * Draws one octave key at an opacity taken from the shared tuning globals, with its own picture
 * for octave 10. A click sets displayedOctave only when currentTuningSlot is 6 or more, then tells
 * listeners later through the async updater. Every data-change broadcast repaints the key.
 */
#include "tuning_ui/KbdDisplayComponent.h"

#include "data/tuning/TuningGlobals.h"
#include "tuning_ui/TuningArt.h"

KbdDisplayComponent::KbdDisplayComponent (int index)
    : octaveIndex (index),
      keyImage (tuning_art::octaveKey (false)),
      topOctaveKeyImage (tuning_art::octaveKey (true)),
      dataRegistration (*Singleton<data::DataChangeBroadcaster>::getInstance(), *this)
{
    setSize (width, height);
    dataChanged();
}

KbdDisplayComponent::~KbdDisplayComponent()
{
    // Drops a click notification that is still queued, so listeners are not called once the key is
    // gone.
    cancelPendingUpdate();
}

float KbdDisplayComponent::getKeyOpacity() const noexcept
{
    // 0x60/0xff is about 0.38. With slot 7 and displayedOctave 3, key 3 is opaque and every other
    // key is dim.
    return currentTuningSlot >= 6 && octaveIndex == displayedOctave ? 1.0f : (float) 0x60 / (float) 0xff;
}

void KbdDisplayComponent::paint (juce::Graphics& g)
{
    const auto& image = octaveIndex == 10 ? topOctaveKeyImage : keyImage;
    g.setOpacity (getKeyOpacity());
    g.drawImage (image, getLocalBounds().toFloat());
}

void KbdDisplayComponent::mouseDown (const juce::MouseEvent&)
{
    if (currentTuningSlot >= 6)
        displayedOctave = (std::uint8_t) octaveIndex;

    triggerAsyncUpdate();
}

void KbdDisplayComponent::handleAsyncUpdate()
{
    const int index = octaveIndex;
    callListeners ([index] (KbdDisplayComponentListener& l) { l.kbdDisplayClicked (index); });
}

void KbdDisplayComponent::dataChanged()
{
    repaint();
}
