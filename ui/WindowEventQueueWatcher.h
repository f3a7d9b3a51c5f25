#pragma once

#include <juce_events/juce_events.h>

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
// This looks at the queue (without any request) a hundred times a second and, when something
// waits there, sends an event to a window of its own, so that data arrives and the framework
// reads the whole queue. Does nothing without an X display.
class WindowEventQueueWatcher : private juce::Timer
{
public:
    WindowEventQueueWatcher();
    ~WindowEventQueueWatcher() override;

private:
    void timerCallback() override;

    void* display = nullptr;       // the framework's Display
    unsigned long window = 0;      // an unmapped window that only receives the wake-up events
    unsigned long wakeUpType = 0;  // the wake-up event's message type

    JUCE_DECLARE_NON_COPYABLE (WindowEventQueueWatcher)
};
} // namespace ui
