#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace midi
{

// For the length of one wait on the calling thread: an exit request to that thread calls
// onExitSignal (from the thread that asks), so the wait can wake at once instead of sleeping
// out its timeout. Registered as it is made: a request made before is seen by
// exitRequested(), one made after reaches onExitSignal.
class ThreadExitWatch final : private juce::Thread::Listener
{
public:
    explicit ThreadExitWatch (std::function<void()> onExitSignal);
    ~ThreadExitWatch() override;

    bool exitRequested() const;

private:
    void exitSignalSent() override;

    const std::function<void()> onExit;
    juce::Thread* const thread;

    JUCE_DECLARE_NON_COPYABLE (ThreadExitWatch)
};

}
