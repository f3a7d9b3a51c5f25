/*
 * Guards the queued message copies, the record of sent tickets and the interrupt flag with one
 * mutex, and wakes waiters through one condition variable whenever any of them changes. push,
 * noteSent and interrupt notify after the lock is released. waitForMessageOrSent rechecks all
 * three under the lock, so a change made before the wait began still ends it.
 */
#include "midi/communication/MidiMessageQueue.h"

#include <algorithm>

namespace midi
{

void MidiMessageQueue::push (const void* bytes, size_t length)
{
    {
        std::lock_guard<std::mutex> guard (lock);
        messages.emplace_back (bytes, length);
    }
    arrived.notify_all();
}

bool MidiMessageQueue::pop (juce::MemoryBlock& message)
{
    std::lock_guard<std::mutex> guard (lock);
    if (messages.empty())
        return false;

    message = std::move (messages.front());
    messages.pop_front();
    return true;
}

bool MidiMessageQueue::waitForMessage (int milliseconds)
{
    return waitForMessageOrSent (0, milliseconds);
}

bool MidiMessageQueue::waitForMessageOrSent (std::uint64_t ticket, int milliseconds)
{
    std::unique_lock<std::mutex> guard (lock);
    // A negative time is taken as 0, so the condition is checked once and the call returns at
    // once. Ticket 0 watches no send, which is how waitForMessage uses it.
    arrived.wait_for (guard, std::chrono::milliseconds (juce::jmax (0, milliseconds)), [this, ticket]
    {
        return interrupted || ! messages.empty()
            || (ticket != 0 && std::find (sent.begin(), sent.end(), ticket) != sent.end());
    });
    // Only a queued message makes this true. A wake by interrupt, by a sent ticket or by the time
    // running out gives false, and the caller tells these apart with hasSent.
    return ! messages.empty();
}

void MidiMessageQueue::noteSent (std::uint64_t ticket)
{
    {
        std::lock_guard<std::mutex> guard (lock);
        sent.push_back (ticket);
    }
    arrived.notify_all();
}

bool MidiMessageQueue::hasSent (std::uint64_t ticket) const
{
    std::lock_guard<std::mutex> guard (lock);
    return std::find (sent.begin(), sent.end(), ticket) != sent.end();
}

void MidiMessageQueue::forgetSent()
{
    std::lock_guard<std::mutex> guard (lock);
    sent.clear();
}

void MidiMessageQueue::interrupt()
{
    {
        std::lock_guard<std::mutex> guard (lock);
        interrupted = true;
    }
    arrived.notify_all();
}

void MidiMessageQueue::clearInterrupt()
{
    std::lock_guard<std::mutex> guard (lock);
    interrupted = false;
}

void MidiMessageQueue::clear()
{
    std::lock_guard<std::mutex> guard (lock);
    messages.clear();
}

bool MidiMessageQueue::isEmpty() const
{
    std::lock_guard<std::mutex> guard (lock);
    return messages.empty();
}

size_t MidiMessageQueue::size() const
{
    std::lock_guard<std::mutex> guard (lock);
    return messages.size();
}

} // namespace midi
