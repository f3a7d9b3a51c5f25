#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace qztest
{
// Runs the message loop until the condition holds or the time is up; false when it is up.
inline bool pumpUntil (std::function<bool()> condition, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}

// Runs the message loop until every message posted before this call has been handled.
inline bool flushMessages()
{
    bool reached = false;
    juce::MessageManager::callAsync ([&reached] { reached = true; });
    return pumpUntil ([&reached] { return reached; });
}
} // namespace qztest
