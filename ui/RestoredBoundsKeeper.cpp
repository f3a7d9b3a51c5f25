#include "ui/RestoredBoundsKeeper.h"

#include "platform/WindowFrameExtents.h"
#include "ui/WindowPlacement.h"

namespace ui
{
namespace
{
// A window manager that answers at all does so at once; one that never does must not hold the start.
constexpr int frameAnswerTimeoutMs = 2000;
// Against a window manager that keeps the window elsewhere: it is not pushed for ever.
constexpr int maxCorrections = 10;
}

RestoredBoundsKeeper::RestoredBoundsKeeper (juce::ResizableWindow& w) : window (w) {}

RestoredBoundsKeeper::~RestoredBoundsKeeper()
{
    stopTimer();
}

void RestoredBoundsKeeper::place (juce::Rectangle<int> restoredBounds, juce::Point<int> minimumSize,
                                  juce::Point<int> maximumSize, int barHeight)
{
    restored = restoredBounds;
    minimum = minimumSize;
    maximum = maximumSize;
    menuBarHeight = barHeight;
    framed = false;
    corrections = 0;

    target = keepBarsOnScreen (restored, {}, menuBarHeight, minimum.y);
    window.setBounds (target);

    auto* peer = window.getPeer();
    if (peer == nullptr)
        return;
    const auto answer = platform::askFrameExtents ((std::uintptr_t) peer->getNativeHandle(), frameAnswerTimeoutMs);
    if (! answer || (answer->left == 0 && answer->right == 0 && answer->top == 0 && answer->bottom == 0))
        return;

    // The framework reads the frame after each move of its own: a move beside the place teaches
    // it the frame, so that the next move puts the content on the place. Its resize limits then
    // take the frame into account too.
    const auto learnt = peer->getFrameSizeIfPresent();
    if (! learnt || learnt->getTopAndBottom() == 0)
        window.setBounds (target.translated (0, 1));

    frameKnown ({ answer->top, answer->left, answer->bottom, answer->right });
    window.setBounds (target);
}

void RestoredBoundsKeeper::frameKnown (juce::BorderSize<int> frame)
{
    framed = true;
    window.setResizeLimits (minimum.x + frame.getLeftAndRight(), minimum.y + frame.getTopAndBottom(),
                            maximum.x + frame.getLeftAndRight(), maximum.y + frame.getTopAndBottom());
    target = keepBarsOnScreen (restored, frame, menuBarHeight, minimum.y);
}

void RestoredBoundsKeeper::watch (int periodMs)
{
    // Placed with the frame known, the window is on its place from the start.
    if (framed)
        return;
    endTime = juce::Time::getMillisecondCounter() + (juce::uint32) periodMs;
    startTimer (20);
}

void RestoredBoundsKeeper::timerCallback()
{
    // The user has taken the window: where it goes now is theirs.
    if (juce::Time::getMillisecondCounter() > endTime || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
    {
        stopTimer();
        return;
    }

    auto* peer = window.getPeer();
    if (peer == nullptr)
        return;

    // The window manager's answer comes as a property, which the window is not told about:
    // the frame is looked for rather than waited for.
    const auto frame = peer->getFrameSizeIfPresent();
    if (! frame || (frame->getLeftAndRight() == 0 && frame->getTopAndBottom() == 0))
        return;

    if (! framed)
        frameKnown (*frame);

    // Once it is on its place, a move is the user's (on the window manager's frame, which the
    // window does not see being taken).
    if (window.getBounds() == target)
    {
        stopTimer();
        return;
    }

    if (corrections < maxCorrections)
    {
        ++corrections;
        window.setBounds (target);
    }
}
} // namespace ui
