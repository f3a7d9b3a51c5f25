#include "ui/RestoredBoundsKeeper.h"

namespace ui
{
RestoredBoundsKeeper::RestoredBoundsKeeper (juce::ResizableWindow& w) : window (w) {}

RestoredBoundsKeeper::~RestoredBoundsKeeper()
{
    stopTimer();
}

void RestoredBoundsKeeper::watch (juce::Point<int> restored, juce::Point<int> minimumSize, juce::Point<int> maximumSize,
                                  int periodMs)
{
    position = restored;
    minimum = minimumSize;
    maximum = maximumSize;
    positionPlaced = limitsWidened = false;
    endTime = juce::Time::getMillisecondCounter() + (juce::uint32) periodMs;
    // The window manager's answer comes as a property, which the window is not told about:
    // the frame is looked for rather than waited for.
    startTimer (20);
}

void RestoredBoundsKeeper::timerCallback()
{
    if (juce::Time::getMillisecondCounter() > endTime)
    {
        stopTimer();
        return;
    }

    auto* peer = window.getPeer();
    if (peer == nullptr)
        return;

    const auto frame = peer->getFrameSizeIfPresent();
    if (! frame || (frame->getLeftAndRight() == 0 && frame->getTopAndBottom() == 0))
        return;

    if (! limitsWidened)
    {
        limitsWidened = true;
        const juce::Point<int> border (frame->getLeftAndRight(), frame->getTopAndBottom());
        window.setResizeLimits (minimum.x + border.x, minimum.y + border.y, maximum.x + border.x, maximum.y + border.y);
    }

    if (! positionPlaced && window.getPosition() == position + juce::Point<int> (frame->getLeft(), frame->getTop()))
    {
        positionPlaced = true;
        window.setTopLeftPosition (position);
    }

    if (positionPlaced)
        stopTimer();
}
} // namespace ui
