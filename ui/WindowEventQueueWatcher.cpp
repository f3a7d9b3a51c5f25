#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "ui/WindowEventQueueWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
WindowEventQueueWatcher::WindowEventQueueWatcher()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* x = juce::X11Symbols::getInstance();
    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr || x == nullptr)
        return;

    auto* d = windowSystem->getDisplay();
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XSetWindowAttributes attributes {};
        window = x->xCreateWindow (d, x->xDefaultRootWindow (d), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
    }
    if (window == 0)
        return;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        wakeUpType = x->xInternAtom (d, "QZ_WAKE_UP", False);
    }

    display = d;
    startTimerHz (100);
}

WindowEventQueueWatcher::~WindowEventQueueWatcher()
{
    stopTimer();
    if (display == nullptr)
        return;

    // The framework may have closed its display already, at the very end of a run.
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || windowSystem->getDisplay() != display)
        return;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* x = juce::X11Symbols::getInstance();
    x->xDestroyWindow (static_cast<::Display*> (display), (::Window) window);
    x->xFlush (static_cast<::Display*> (display));
}

void WindowEventQueueWatcher::timerCallback()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || windowSystem->getDisplay() != display)
    {
        stopTimer();
        return;
    }

    auto* d = static_cast<::Display*> (display);
    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;

    // Counts what the library holds already; reads nothing and asks the server nothing. A
    // wake-up that was itself read into the queue by another request is followed by another one.
    if (x->xEventsQueued (d, QueuedAlready) == 0)
        return;

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = (::Window) window;
    event.xclient.message_type = (::Atom) wakeUpType;
    event.xclient.format = 32;
    x->xSendEvent (d, (::Window) window, False, NoEventMask, &event);
    x->xFlush (d);
}
} // namespace ui
