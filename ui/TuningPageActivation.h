#pragma once

#include "data/tuning/TuningGlobals.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// A page's part in the main tab bar: when the current page changes, the tuning page's live
// sending is switched on or off by the page's own rule (the tuning page sets it on its page,
// the program list clears it on its page, the user-unit lists on any page but the tuning page).
class TuningPageActivation : public juce::ChangeListener
{
public:
    static constexpr int tuningPageIndex = 5;

    enum class Change { set, clear, leave };
    using Rule = Change (*) (int currentPage);

    explicit TuningPageActivation (Rule pageRule) noexcept : rule (pageRule) {}

    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        auto* bar = dynamic_cast<juce::TabbedButtonBar*> (source);
        if (bar == nullptr)
            return;

        switch (rule (bar->getCurrentTabIndex()))
        {
            case Change::set:   tuningPageActive = 1; break;
            case Change::clear: tuningPageActive = 0; break;
            case Change::leave: break;
        }
    }

private:
    Rule rule;
};
} // namespace ui
