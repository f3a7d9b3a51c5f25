#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace midi
{

// First-in first-out copies of received System Exclusive messages. Pushed on the MIDI
// thread, popped by the thread that waits for a reply; a push wakes that thread.
class MidiMessageQueue
{
public:
    MidiMessageQueue() = default;
    virtual ~MidiMessageQueue() = default;

    void push (const void* bytes, size_t length);

    // Takes the front message; false when the queue is empty.
    bool pop (juce::MemoryBlock& message);

    // Blocks until a message is queued, the queue is interrupted or the time has passed;
    // true when a message is queued.
    bool waitForMessage (int milliseconds);

    // Wakes the wait under way, and makes every later one return at once, until
    // clearInterrupt() is called (any thread).
    void interrupt();
    void clearInterrupt();

    void clear();
    bool isEmpty() const;
    size_t size() const;

private:
    mutable std::mutex lock;
    std::condition_variable arrived;
    std::deque<juce::MemoryBlock> messages;
    bool interrupted = false;

    JUCE_DECLARE_NON_COPYABLE (MidiMessageQueue)
};

} // namespace midi
