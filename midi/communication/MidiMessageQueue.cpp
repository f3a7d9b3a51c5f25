#include "midi/communication/MidiMessageQueue.h"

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
    std::unique_lock<std::mutex> guard (lock);
    arrived.wait_for (guard, std::chrono::milliseconds (juce::jmax (0, milliseconds)),
                      [this] { return interrupted || ! messages.empty(); });
    return ! messages.empty();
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
