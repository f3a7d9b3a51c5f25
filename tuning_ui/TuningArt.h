#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The pictures of the tuning page, from the application's embedded resources (resources/README.md
// lists them). A picture the application does not carry comes out transparent at its size, so
// the page still works without it. Message thread only.
namespace tuning_art
{
// 1090 x 696: one octave of keys in the lower-left 900 x 370, transparent elsewhere.
juce::Image keyboardPicture();

// 160 x 48 button bars of the page's sixteen buttons.
juce::Image buttonNormal();
juce::Image buttonPressed();

// The small octave key under the large keyboard: a whole octave (octaves 0 to 9) or the shorter
// top octave of notes 120 to 127; 42 x 16.
juce::Image octaveKey (bool topOctave);

// The held-note mark of a pitch class on an octave key (84 x 32), and the mark of note 127 on
// the top octave key (60 x 32).
juce::Image octaveKeyMark (int pitchClass);
juce::Image topOctaveKeyMark();

// The held key of a pitch class on the large keyboard: 900 x 372, transparent but for the key.
juce::Image keyGuide (int pitchClass);

// A fully transparent picture.
juce::Image transparent (int width, int height);
} // namespace tuning_art
