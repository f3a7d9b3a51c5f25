#pragma once

#include "ui/TuningPageActivation.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The MICROTUNING page. Until the tuning editor is in place it holds nothing but the editor's
// part in the tab bar: the page is marked active while it is shown.
class TuningPaneComponent : public juce::Component
{
public:
    TuningPaneComponent() = default;

    // The listener the main component registers with its tab bar.
    juce::ChangeListener* getTabBarListener() noexcept { return &tabBarListener; }

private:
    ui::TuningPageActivation tabBarListener { [] (int page)
    {
        return page == ui::TuningPageActivation::tuningPageIndex ? ui::TuningPageActivation::Change::set
                                                                 : ui::TuningPageActivation::Change::leave;
    } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TuningPaneComponent)
};
