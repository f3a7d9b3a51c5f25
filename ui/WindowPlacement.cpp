/*
 * Tests whether a window's top strip lies enough on one display's usable area to be grabbed.
 */
#include "ui/WindowPlacement.h"

namespace ui
{
bool isOnAnyScreen (juce::Rectangle<int> bounds)
{
    // Only the top strip, at most 40 pixels high, is tested.
    const auto top = bounds.withHeight (juce::jmin (bounds.getHeight(), 40));
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        const auto shown = display.userArea.getIntersection (top);
        // It needs at least 100 by 20 pixels on a single display, so a strip showing 90 pixels
        // wide fails.
        if (shown.getWidth() >= 100 && shown.getHeight() >= 20)
            return true;
    }
    return false;
}
} // namespace ui
