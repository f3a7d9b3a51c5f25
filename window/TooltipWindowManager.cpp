/*
 * Creates the tooltip window at most once, with a 700 ms delay; later calls keep the existing
 * window.
 */
#include "window/TooltipWindowManager.h"

#include "ui/desktop/ForegroundTooltipWindow.h"

namespace x40893_ui
{
void TooltipWindowManager::createTooltipWindow()
{
    if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<ui::ForegroundTooltipWindow> (tooltipDelayMs);
}
} // namespace x40893_ui
