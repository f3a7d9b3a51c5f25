/*
 * Geometry over the framework's screen list: whether a window's top strip can still be grabbed,
 * how far to move and shorten a framed window so that its bars sit on one screen, and where a
 * given size centres on the main screen.
 */
#include "ui/desktop/WindowPlacement.h"

namespace ui
{
bool isOnAnyScreen (juce::Rectangle<int> bounds)
{
    // Only the top 40 pixels count. For example, a strip 1050 wide at x -1000 on a screen that
    // starts at x 0 shows 50 wide, which fails the 100 test.
    const auto top = bounds.withHeight (juce::jmin (bounds.getHeight(), 40));
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        const auto shown = display.userArea.getIntersection (top);
        if (shown.getWidth() >= 100 && shown.getHeight() >= 20)
            return true;
    }
    return false;
}

juce::Rectangle<int> keepBarsOnScreen (juce::Rectangle<int> content, juce::BorderSize<int> frame, int menuBarHeight,
                                       int minimumHeight, juce::Rectangle<int> workArea)
{
    auto outer = frame.addedTo (content);
    const auto bars = outer.withHeight (frame.getTop() + menuBarHeight);

    const juce::Displays::Display* screen = nullptr;
    int shownMost = -1;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        const auto shown = display.userArea.getIntersection (bars);
        // The largest overlap wins. Starting at -1 lets even a zero overlap pick a screen, so
        // screen stays null only when there are no displays.
        if (shown.getWidth() * shown.getHeight() > shownMost)
        {
            shownMost = shown.getWidth() * shown.getHeight();
            screen = &display;
        }
    }
    if (screen == nullptr)
        return content;
    // The framework's screens on Linux take in the panels too.
    auto area = screen->userArea;
    if (const auto free = area.getIntersection (workArea); ! free.isEmpty())
        area = free;

    if (outer.getHeight() > area.getHeight())
        outer.setHeight (juce::jmax (minimumHeight + frame.getTopAndBottom(), area.getHeight()));

    // The left and top edges win where the window is wider than the screen or the bars can't fit.
    outer.setX (juce::jmax (area.getX(), juce::jmin (outer.getX(), area.getRight() - outer.getWidth())));
    // The bottom limit keeps the whole bar strip visible: with an area of 0..1080 and bars 60
    // high, a y of 1050 is clamped to 1020.
    outer.setY (juce::jmax (area.getY(), juce::jmin (outer.getY(), area.getBottom() - bars.getHeight())));
    return frame.subtractedFrom (outer);
}

juce::Rectangle<int> centreOnScreen (juce::Point<int> size, int minimumHeight)
{
    const auto* screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (screen == nullptr)
        return { size.x, size.y };
    const auto area = screen->userArea;
    const auto width = juce::jmax (1, juce::jmin (size.x, area.getWidth()));
    // The height may exceed the screen when minimumHeight is larger than it.
    const auto height = juce::jmin (size.y, juce::jmax (minimumHeight, area.getHeight()));
    return juce::Rectangle<int> (width, height).withCentre (area.getCentre());
}
} // namespace ui
