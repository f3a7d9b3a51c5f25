#pragma once

#include "data/TuningGlobals.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A user-unit page of one module. Until the user-unit lists are in place it holds nothing but
// the list's part in the tab bar: showing any page but MICROTUNING ends the tuning page's live
// sending.
template <int Module>
class UserUnitPaneComponent : public juce::Component
{
public:
    static constexpr int module = Module;

    // The listener the main component registers with its tab bar.
    juce::ChangeListener* getTabBarListener() noexcept { return &tabBarListener; }

private:
    struct TabBarListener : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster* source) override
        {
            if (auto* bar = dynamic_cast<juce::TabbedButtonBar*> (source))
                if (bar->getCurrentTabIndex() != 5)
                    tuningPageActive = 0;
        }
    };

    TabBarListener tabBarListener;
};
