#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The debug window's content: an empty white area.
class DebugMainComponent : public juce::Component
{
public:
    DebugMainComponent() = default;
    ~DebugMainComponent() override = default;

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
    void resized() override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DebugMainComponent)
};
