#pragma once

#include "base/Singleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace x40893_ui
{
// Owner of the application's one tooltip window, which lives as long as the main window.
class TooltipWindowManager : public Singleton<TooltipWindowManager>,
                             public juce::DeletedAtShutdown
{
public:
    static constexpr int tooltipDelayMs = 700;

    ~TooltipWindowManager() override = default;

    // Creates the tooltip window unless there is one.
    void createTooltipWindow();
    void deleteTooltipWindow() { tooltipWindow = nullptr; }

    juce::TooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }

private:
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
};
} // namespace x40893_ui
