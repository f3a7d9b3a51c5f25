#pragma once

#include "ui/TuningPageActivation.h"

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
    ui::TuningPageActivation tabBarListener { [] (int page)
    {
        return page != ui::TuningPageActivation::tuningPageIndex ? ui::TuningPageActivation::Change::clear
                                                                 : ui::TuningPageActivation::Change::leave;
    } };
};
