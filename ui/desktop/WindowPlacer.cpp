#include "ui/desktop/WindowPlacer.h"

#include "ui/desktop/WindowPlacement.h"

namespace ui
{
namespace
{
// A window manager shows a window within moments; one that never does is not waited for long.
constexpr int showTimeoutMs = 5000;
}

WindowPlacer::WindowPlacer (juce::ResizableWindow& w, int barHeight, int minHeight)
    : window (w), menuBarHeight (barHeight), minimumHeight (minHeight)
{
}

WindowPlacer::~WindowPlacer()
{
    stopTimer();
}

void WindowPlacer::show()
{
    auto* peer = window.getPeer();
    if (peer != nullptr)
    {
        // The framework sends the window's bounds again when it first paints it: painted before it
        // is shown, it cannot undo a place the window manager gives the window as it shows it
        // (one that keeps a title bar on the screen).
        peer->repaint (window.getLocalBounds());
        peer->performAnyPendingRepaintsNow();
    }

    window.setVisible (true);
    if (peer == nullptr)
        return;
    deadline = juce::Time::getMillisecondCounter() + showTimeoutMs;
    server = std::make_unique<platform::WindowContentPlace>();
    startTimer (10);
}

void WindowPlacer::stopWaiting()
{
    stopTimer();
    server.reset();
}

void WindowPlacer::timerCallback()
{
    auto* peer = window.getPeer();
    if (peer == nullptr || juce::Time::getMillisecondCounter() > deadline)
    {
        stopWaiting();
        return;
    }

    const auto handle = (std::uintptr_t) peer->getNativeHandle();
    const auto frame = server->frameAround (handle);
    const auto shown = server->contentOnScreen (handle);
    if (! frame || ! shown)
        return;
    stopWaiting();

    const juce::Rectangle<int> now (shown->x, shown->y, shown->width, shown->height);
    const auto wanted = keepBarsOnScreen (now, { frame->top, frame->left, frame->bottom, frame->right }, menuBarHeight, minimumHeight);
    if (wanted != now)
        window.setBounds (wanted);
}
} // namespace ui
