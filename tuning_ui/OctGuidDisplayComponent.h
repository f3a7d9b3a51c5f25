#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The held-key picture of one pitch class (0 to 11) over the tuning page's large keyboard. It
// shows pitchClassOnFlags as they are when it paints; the page repaints it.
class OctGuidDisplayComponent : public juce::Component
{
public:
    static constexpr int width = 450;
    static constexpr int height = 186;

    explicit OctGuidDisplayComponent (int pitchClass);

    int getPitchClass() const noexcept { return pitchClass; }
    bool isLit() const noexcept;

    void paint (juce::Graphics&) override;

private:
    const int pitchClass;
    juce::Image offImage;
    std::array<juce::Image, 12> keyImages;

    JUCE_DECLARE_NON_COPYABLE (OctGuidDisplayComponent)
};
