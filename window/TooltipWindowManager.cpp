#include "window/TooltipWindowManager.h"

namespace x40893_ui
{
void TooltipWindowManager::createTooltipWindow()
{
    if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, tooltipDelayMs);
}
} // namespace x40893_ui
