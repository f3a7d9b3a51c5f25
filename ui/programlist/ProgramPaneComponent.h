#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The PROGRAM page. Until the program list and the favourites are in place it holds nothing
// but the list's part in the tab bar: showing this page ends the tuning page's live sending.
class ProgramPaneComponent : public juce::Component
{
public:
    ProgramPaneComponent();
    ~ProgramPaneComponent() override;

    // The listener the main component registers with its tab bar.
    juce::ChangeListener* getTabBarListener() noexcept { return &tabBarListener; }

private:
    struct TabBarListener : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    };

    TabBarListener tabBarListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramPaneComponent)
};
