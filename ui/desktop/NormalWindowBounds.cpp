/*
 * Records a window's bounds as its normal ones once they have settled: each move or resize
 * restarts the timer, and when it fires the bounds count unless the window is minimised or held by
 * the window manager.
 */
#include "ui/desktop/NormalWindowBounds.h"

#include "platform/desktop/WindowContentPlace.h"

namespace ui
{
NormalWindowBounds::NormalWindowBounds (juce::Component& w) : window (w), normal (w.getBounds())
{
}

NormalWindowBounds::~NormalWindowBounds()
{
    stopTimer();
}

void NormalWindowBounds::windowMovedOrResized()
{
    // Not on the desktop, nothing but the program places it.
    if (window.getPeer() == nullptr)
    {
        stopTimer();
        normal = window.getBounds();
        return;
    }
    startTimer (settleMs);
}

void NormalWindowBounds::timerCallback()
{
    // The timer runs only once per settling; the next move or resize starts it again.
    stopTimer();
    auto* peer = window.getPeer();
    if (peer == nullptr || peer->isMinimised())
        return;
    if (! platform::WindowContentPlace().isHeldByWindowManager ((std::uintptr_t) peer->getNativeHandle()))
        normal = window.getBounds();
}
} // namespace ui
