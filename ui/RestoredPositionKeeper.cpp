#include "ui/RestoredPositionKeeper.h"

namespace ui
{
RestoredPositionKeeper::RestoredPositionKeeper (juce::Component& w) : window (w) {}

RestoredPositionKeeper::~RestoredPositionKeeper()
{
    stopTimer();
}

void RestoredPositionKeeper::watch (juce::Point<int> restored, int periodMs)
{
    position = restored;
    endTime = juce::Time::getMillisecondCounter() + (juce::uint32) periodMs;
    // The window manager's answer comes as a property, which the window is not told about:
    // the frame is looked for rather than waited for.
    startTimer (20);
}

void RestoredPositionKeeper::timerCallback()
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
    if (! frame || (frame->getLeft() == 0 && frame->getTop() == 0))
        return;

    if (window.getPosition() == position + juce::Point<int> (frame->getLeft(), frame->getTop()))
    {
        stopTimer();
        window.setTopLeftPosition (position);
    }
}
} // namespace ui
