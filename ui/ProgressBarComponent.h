#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{

// A slider shown as a filled bar that only its owner moves: every mouse gesture that would
// change the value is swallowed.
class ProgressBarComponent : public juce::Slider
{
public:
    explicit ProgressBarComponent (const juce::String& componentName = {});
    ~ProgressBarComponent() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressBarComponent)
};

} // namespace ui
