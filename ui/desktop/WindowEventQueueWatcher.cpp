#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "ui/desktop/WindowEventQueueWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlibint.h>

#include <atomic>

namespace ui
{
namespace
{
using Converter = Bool (*) (Display*, XEvent*, xEvent*);

// The converters the library had before, by event type. Written only with the display locked
// and before the own converter is in place; read by that converter, which the library calls
// with the display locked.
constexpr int eventTypes = 128;
Converter previousConverters[eventTypes] {};

std::atomic<WindowEventQueueWatcher*> installed { nullptr };

// The X event type KeyPress, whose name the framework's header takes back.
constexpr int keyPressType = 2;

juce::Array<WindowEventQueueWatcher::FocusListener*>& focusListeners()
{
    static juce::Array<WindowEventQueueWatcher::FocusListener*> listeners;
    return listeners;
}

juce::Array<WindowEventQueueWatcher::KeyListener*>& keyListeners()
{
    static juce::Array<WindowEventQueueWatcher::KeyListener*> listeners;
    return listeners;
}

juce::Array<WindowEventQueueWatcher::WindowChangeListener*>& windowChangeListeners()
{
    static juce::Array<WindowEventQueueWatcher::WindowChangeListener*> listeners;
    return listeners;
}

// Calls each listener; one may remove itself or another meanwhile.
template <typename Listener, typename Call>
void callEach (juce::Array<Listener*>& listeners, Call&& call)
{
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            call (*listeners[i]);
}

Bool convertAndNote (Display* d, XEvent* event, xEvent* wire)
{
    const auto previous = previousConverters[wire->u.u.type & 0x7f];
    const Bool queued = previous != nullptr ? previous (d, event, wire) : False;
    if (queued)
        WindowEventQueueWatcher::noteQueuedEvent (wire->u.u.type & 0x7f);
    return queued;
}
} // namespace

WindowEventQueueWatcher::WindowEventQueueWatcher()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* x = juce::X11Symbols::getInstance();
    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr || x == nullptr)
        return;

    WindowEventQueueWatcher* none = nullptr;
    if (! installed.compare_exchange_strong (none, this))
        return;

    auto* d = windowSystem->getDisplay();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XSetWindowAttributes attributes {};
    window = x->xCreateWindow (d, x->xDefaultRootWindow (d), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
    if (window == 0)
    {
        installed = nullptr;
        return;
    }
    wakeUpType = x->xInternAtom (d, "QZ_WAKE_UP", False);

    // Types 0 and 1 are errors and replies. Held by the lock, no event is converted meanwhile.
    for (int type = 2; type < eventTypes; ++type)
    {
        const auto previous = XESetWireToEvent (d, type, convertAndNote);
        previousConverters[type] = previous != convertAndNote ? previous : nullptr;
    }
    display = d;
}

WindowEventQueueWatcher::~WindowEventQueueWatcher()
{
    if (display == nullptr)
        return;

    // The framework may have closed its display already, at the very end of a run.
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem != nullptr && windowSystem->getDisplay() == display)
    {
        auto* d = static_cast<::Display*> (display);
        juce::XWindowSystemUtilities::ScopedXLock lock;
        for (int type = 2; type < eventTypes; ++type)
        {
            // A converter that an extension registered since stays.
            const auto current = XESetWireToEvent (d, type, previousConverters[type]);
            if (current != convertAndNote)
                XESetWireToEvent (d, type, current);
        }
        installed = nullptr;

        auto* x = juce::X11Symbols::getInstance();
        x->xDestroyWindow (d, (::Window) window);
        x->xFlush (d);
    }
    else
    {
        installed = nullptr;
    }
    cancelPendingUpdate();
}

void WindowEventQueueWatcher::noteQueuedEvent (int eventType)
{
    // Called with the display locked, on whatever thread read the event: only asks the message
    // thread to look, once however many events come before it does.
    if (auto* watcher = installed.load())
    {
        if (eventType == FocusIn || eventType == FocusOut)
            watcher->focusMoved = true;
        else if (eventType == keyPressType)
            watcher->keyWentDown = true;
        else if (eventType == ReparentNotify || eventType == MapNotify || eventType == ConfigureNotify
                 || eventType == Expose || eventType == PropertyNotify)
            watcher->windowWasChanged = true;
        watcher->triggerAsyncUpdate();
    }
}

void WindowEventQueueWatcher::addFocusListener (FocusListener* listener)
{
    focusListeners().addIfNotAlreadyThere (listener);
}

void WindowEventQueueWatcher::removeFocusListener (FocusListener* listener)
{
    focusListeners().removeAllInstancesOf (listener);
}

void WindowEventQueueWatcher::addKeyListener (KeyListener* listener)
{
    keyListeners().addIfNotAlreadyThere (listener);
}

void WindowEventQueueWatcher::removeKeyListener (KeyListener* listener)
{
    keyListeners().removeAllInstancesOf (listener);
}

void WindowEventQueueWatcher::addWindowChangeListener (WindowChangeListener* listener)
{
    windowChangeListeners().addIfNotAlreadyThere (listener);
}

void WindowEventQueueWatcher::removeWindowChangeListener (WindowChangeListener* listener)
{
    windowChangeListeners().removeAllInstancesOf (listener);
}

void WindowEventQueueWatcher::handleAsyncUpdate()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || windowSystem->getDisplay() != display)
        return;

    if (focusMoved.exchange (false))
        callEach (focusListeners(), [] (auto& listener) { listener.windowFocusMoved(); });

    if (windowWasChanged.exchange (false))
        callEach (windowChangeListeners(), [] (auto& listener) { listener.windowChanged(); });

    if (wakeTheFrameworkForWaitingEvents())
        return;

    // Told only once the framework has handled what came before the key (the pointer's moves
    // among them): while something waits, the wake-up's own event brings this here again.
    if (keyWentDown.exchange (false))
        callEach (keyListeners(), [] (auto& listener) { listener.keyWentDown(); });
}

bool WindowEventQueueWatcher::wakeTheFrameworkForWaitingEvents()
{
    auto* d = static_cast<::Display*> (display);
    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;

    // Counts what the library holds already; reads nothing and asks the server nothing. Events
    // the framework has read itself are handled by now. A wake-up that was itself read into the
    // queue by another request is noted like any event and followed by another one.
    if (x->xEventsQueued (d, QueuedAlready) == 0)
        return false;

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = (::Window) window;
    event.xclient.message_type = (::Atom) wakeUpType;
    event.xclient.format = 32;
    x->xSendEvent (d, (::Window) window, False, NoEventMask, &event);
    x->xFlush (d);
    return true;
}
} // namespace ui
