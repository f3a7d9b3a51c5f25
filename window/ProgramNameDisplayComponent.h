#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The copy of the instrument's two-line program display in the header.
class ProgramNameDisplayComponent : public juce::Component
{
public:
    ProgramNameDisplayComponent();
    ~ProgramNameDisplayComponent() override;

    // Stores both lines, each centred as the instrument centres them, and repaints.
    void setText (const juce::String& line1, const juce::String& line2);

    // A line of n characters gets int (8 - n / 2) leading spaces when that is above 0.
    static juce::String centreLine (const juce::String& line);

    const juce::String& getLine1() const noexcept { return lines[0]; }
    const juce::String& getLine2() const noexcept { return lines[1]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::String lines[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramNameDisplayComponent)
};
