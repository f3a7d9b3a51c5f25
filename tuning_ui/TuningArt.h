#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The pictures of the tuning page. Each comes from the embedded resources when the application
// carries it, and is drawn here otherwise, in the same size and layout, so that the page always
// has its keyboard, keys, marks and buttons. Pictures are made once and shared (message thread).
namespace tuning_art
{
// Where the keys of the large one-octave keyboard lie, in the page's coordinates: the picture
// is drawn at half size with its keys from (113, 163), 450 x 186.
struct OctaveKeyboardLayout
{
    static constexpr float whiteKeyWidth = 900.0f / 7.0f;    // picture pixels
    static constexpr float blackKeyWidth = 84.0f;
    static constexpr float blackKeyHeight = 224.0f;
    static constexpr float keysHeight = 372.0f;

    static bool isBlack (int pitchClass) noexcept;

    // The key of a pitch class in a picture whose keys start at (0, top) and are 900 x 372.
    static juce::Rectangle<float> keyArea (int pitchClass, float top = 0.0f) noexcept;
};

// 1090 x 696: one octave of keys in the lower-left 900 x 372, transparent elsewhere.
juce::Image keyboardPicture();

// 160 x 48 button bars of the page's sixteen buttons.
juce::Image buttonNormal();
juce::Image buttonPressed();

// The small octave key under the large keyboard: a whole octave (octaves 0 to 9) or the shorter
// top octave of notes 120 to 127. Both are drawn into 42 x 16.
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
