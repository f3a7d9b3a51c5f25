#pragma once

#include "base/ScopedListenerRegistration.h"
#include "ui/RightPanePageModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The area below the program list: a viewport showing the page the right-pane page model
// names (page 0, the favourites), without scroll bars.
class RightPaneComponent : public juce::Component,
                           public x40893_ui::RightPanePageModelObserver
{
public:
    RightPaneComponent();
    ~RightPaneComponent() override;

    void pageChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Viewport& getViewport() noexcept { return viewport; }

private:
    juce::Viewport viewport { "Right Pane Content" };

    ScopedListenerRegistration<x40893_ui::RightPanePageModel, x40893_ui::RightPanePageModelObserver> pageRegistration;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightPaneComponent)
};
