#include "ui/desktop/WindowPlacer.h"

#include "platform/ReportedEvents.h"
#include "ui/desktop/WindowPlacement.h"

namespace ui
{
namespace
{
// A window manager shows a window within moments, but a machine busy with other work may keep it
// (or this program) from running for many seconds: the frame is looked for often at first, then
// at each event that comes to a window of the program (a window manager reparents, maps and
// configures the window it frames, and the window is exposed as it shows), with a look now and
// then besides, and given up on only after a minute.
constexpr int showTimeoutMs = 60000, quickLooksMs = 2000, quickLookInterval = 10, slowLookInterval = 2000;

// More than the title bar (with the frame's top edge) of the window managers' usual themes.
constexpr int titleBarRoom = 32;

// fluxbox places a window whose title bar would be above its screen by a rule of its own (at the
// screen's left edge), whatever place the window asked for: such a window is shown a title bar
// lower, and goes to its place once its frame is known.
juce::Rectangle<int> withRoomForTitleBar (juce::Rectangle<int> content)
{
    const auto* screen = juce::Desktop::getInstance().getDisplays().getDisplayForRect (content);
    if (screen == nullptr)
        return content;
    return content.withY (juce::jmax (content.getY(), screen->userArea.getY() + titleBarRoom));
}
} // namespace

WindowPlacer::WindowPlacer (juce::ResizableWindow& w, int barHeight, int minHeight)
    : window (w), menuBarHeight (barHeight), minimumHeight (minHeight)
{
}

WindowPlacer::~WindowPlacer()
{
    stopWaiting();
}

void WindowPlacer::show()
{
    auto* peer = window.getPeer();
    if (peer != nullptr)
    {
        place = window.getBounds();
        shownAt = withRoomForTitleBar (place);
        window.setBounds (shownAt);

        // The framework sends the window's bounds again when it first paints it: painted before it
        // is shown, it cannot undo a place the window manager gives the window as it shows it
        // (one that keeps a title bar on the screen).
        peer->repaint (window.getLocalBounds());
        peer->performAnyPendingRepaintsNow();
    }

    window.setVisible (true);
    if (peer == nullptr)
        return;
    shownSince = juce::Time::getMillisecondCounter();
    server = std::make_unique<platform::WindowContentPlace>();
    WindowEventQueueWatcher::addWindowChangeListener (this);
    startTimer (quickLookInterval);
}

void WindowPlacer::stopWaiting()
{
    stopTimer();
    WindowEventQueueWatcher::removeWindowChangeListener (this);
    server.reset();
}

void WindowPlacer::timerCallback()
{
    lookForTheFrame();
}

void WindowPlacer::windowChanged()
{
    lookForTheFrame();
}

void WindowPlacer::lookForTheFrame()
{
    if (server == nullptr)
        return;

    auto* peer = window.getPeer();
    if (peer == nullptr)
    {
        stopWaiting();
        return;
    }

    // Looked at before the time is checked: a late look may be the first to see it.
    const auto handle = (std::uintptr_t) peer->getNativeHandle();
    const auto frame = server->frameAround (handle);
    const auto shown = server->contentOnScreen (handle);
    if (! frame || ! shown)
    {
        const auto waited = juce::Time::getMillisecondCounter() - shownSince;
        if (waited > (juce::uint32) showTimeoutMs)
            stopWaiting();
        else if (waited > (juce::uint32) quickLooksMs && getTimerInterval() != slowLookInterval)
        {
            startTimer (slowLookInterval);
            platform::ReportedEvents::report ("window placer looks slowly");
        }
        return;
    }
    const auto free = server->workArea().value_or (platform::WindowArea {});
    stopWaiting();
    platform::ReportedEvents::report ("window placer found the frame");

    // Where it was asked to go, unless something moved it since it was shown (the window manager
    // by a rule of its own, the user, the program): then where it is.
    const juce::Rectangle<int> now (shown->x, shown->y, shown->width, shown->height);
    const auto wanted = keepBarsOnScreen (now == shownAt ? place : now, { frame->top, frame->left, frame->bottom, frame->right },
                                          menuBarHeight, minimumHeight, { free.x, free.y, free.width, free.height });
    if (wanted != now)
        window.setBounds (wanted);
}
} // namespace ui
