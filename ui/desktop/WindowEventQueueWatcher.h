#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

namespace ui
{
// Sees that window-system events are handled as soon as they have come.
//
// The framework reads its connection to the X server when data arrives on it, and then handles
// every event the X library has queued. But the library also reads events from the connection
// whenever it waits for the answer to a request, and many requests are made outside that reading
// (when a window closes, paints, moves or asks for its frame): events read then wait in the
// library's queue until more data comes, which on a quiet desktop means the next mouse move. An
// Expose event left there keeps the picture of a closed file chooser or of a drag image on the
// windows below it; a ConfigureNotify keeps a window's idea of its place stale.
//
// The library converts every event it queues with the converter registered for its type; this
// puts its own in front of each, which only notes that an event came. Once the message thread is
// free again it looks at the queue (without any request) and, when something still waits there,
// sends an event to a window of its own, so that data arrives and the framework reads the whole
// queue. With no event coming nothing runs at all: nothing looks at the queue by the clock.
// Focus and key-press events it passes on to its listeners. Does nothing without an X display
// (create it once the first window is there); one watcher at a time.
class WindowEventQueueWatcher : private juce::AsyncUpdater
{
public:
    WindowEventQueueWatcher();
    ~WindowEventQueueWatcher() override;

    // Called by the own converter for each event queued, with its X event type.
    static void noteQueuedEvent (int eventType);

    // Told on the message thread, while a watcher exists, that the keyboard focus has moved to or
    // from a window of the program, as soon as the server's focus event is queued: the
    // framework's own idea of the focus can lag behind it or miss it. Added and removed on the
    // message thread.
    struct FocusListener
    {
        virtual ~FocusListener() = default;
        virtual void windowFocusMoved() = 0;
    };
    static void addFocusListener (FocusListener*);
    static void removeFocusListener (FocusListener*);

    // Told on the message thread, while a watcher exists, that a key went down in a window of the
    // program, whichever component then takes it, once the framework has handled the events that
    // came before it. Added and removed on the message thread.
    struct KeyListener
    {
        virtual ~KeyListener() = default;
        virtual void keyWentDown() = 0;
    };
    static void addKeyListener (KeyListener*);
    static void removeKeyListener (KeyListener*);

    // Told on the message thread, while a watcher exists, that a window of the program was
    // reparented, mapped, moved or resized, exposed or had a property changed, as a window manager
    // does to a window it frames and shows, once such an event is queued. Added and removed on the
    // message thread.
    struct WindowChangeListener
    {
        virtual ~WindowChangeListener() = default;
        virtual void windowChanged() = 0;
    };
    static void addWindowChangeListener (WindowChangeListener*);
    static void removeWindowChangeListener (WindowChangeListener*);

    // False where it does nothing: no display was open when it was made, or another one watches.
    bool isWatching() const noexcept { return display != nullptr; }

private:
    void handleAsyncUpdate() override;
    // Whether events wait in the library's queue; if so, sends the wake-up.
    bool wakeTheFrameworkForWaitingEvents();

    void* display = nullptr;       // the framework's Display
    unsigned long window = 0;      // an unmapped window that only receives the wake-up events
    unsigned long wakeUpType = 0;  // the wake-up event's message type
    std::atomic<bool> focusMoved { false };
    std::atomic<bool> keyWentDown { false };
    std::atomic<bool> windowWasChanged { false };

    JUCE_DECLARE_NON_COPYABLE (WindowEventQueueWatcher)
};
} // namespace ui
