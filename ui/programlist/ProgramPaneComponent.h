#pragma once

#include "ui/TuningPageActivation.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The PROGRAM page. Until the program list and the favourites are in place it holds nothing
// but the list's part in the tab bar: showing this page ends the tuning page's live sending.
class ProgramPaneComponent : public juce::Component
{
public:
    ProgramPaneComponent() = default;

    // The listener the main component registers with its tab bar.
    juce::ChangeListener* getTabBarListener() noexcept { return &tabBarListener; }

private:
    ui::TuningPageActivation tabBarListener { [] (int page)
    {
        return page == 0 ? ui::TuningPageActivation::Change::clear : ui::TuningPageActivation::Change::leave;
    } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramPaneComponent)
};
