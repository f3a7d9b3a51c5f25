#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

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

    // The messages sent (tickets of CQRVMidi::send) that have left the output since
    // forgetSent: a wait for a reply counts its time once its request is out. The port layer
    // may tell before send has even returned the ticket, hence the record.
    void noteSent (std::uint64_t ticket);
    bool hasSent (std::uint64_t ticket) const;
    void forgetSent();

    // waitForMessage that also returns once the message `ticket` has left.
    bool waitForMessageOrSent (std::uint64_t ticket, int milliseconds);

    void clear();
    bool isEmpty() const;
    size_t size() const;

private:
    mutable std::mutex lock;
    std::condition_variable arrived;
    std::deque<juce::MemoryBlock> messages;
    std::vector<std::uint64_t> sent;
    bool interrupted = false;

    JUCE_DECLARE_NON_COPYABLE (MidiMessageQueue)
};

} // namespace midi
