#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The held-note mark of one note (0 to 127), drawn over the octave key of its octave. It shows
// noteOnFlags as they are when it paints; the tuning page repaints it when the note changes.
// Clicks go through it to the octave key underneath.
class KbdGuidDisplayComponent : public juce::Component
{
public:
    static constexpr int width = 42;
    static constexpr int height = 16;

    explicit KbdGuidDisplayComponent (int noteNumber);

    int getNoteNumber() const noexcept { return noteNumber; }

    // Whether the mark shows (the note is held).
    bool isLit() const noexcept;

    void paint (juce::Graphics&) override;

private:
    const int noteNumber;
    juce::Image offImage;
    std::array<juce::Image, 12> pitchClassImages;
    juce::Image topNoteImage;

    JUCE_DECLARE_NON_COPYABLE (KbdGuidDisplayComponent)
};
