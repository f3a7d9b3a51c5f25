#pragma once

#include "ui/desktop/DialogKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The about box's content: the application's picture with the version at the lower right and
// the copyright line at the lower left. A click on the picture closes the dialog around it, as
// Escape, Return and space do.
class AboutComponent : public juce::Component
{
public:
    static constexpr int boxWidth = 600;
    static constexpr int boxHeight = 400;

    AboutComponent();
    ~AboutComponent() override;

    // Ends the enclosing dialog with 0 (a press on a label does not reach here).
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    juce::Label versionLabel;
    juce::Label copyrightLabel;
    juce::Image picture;

private:
    ui::DialogKeys keys { *this, nullptr, nullptr };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutComponent)
};
