#include "midi/port/ThreadExitWatch.h"

namespace midi
{

ThreadExitWatch::ThreadExitWatch (std::function<void()> onExitSignal)
    : onExit (std::move (onExitSignal)), thread (juce::Thread::getCurrentThread())
{
    if (thread != nullptr)
        thread->addListener (this);
}

ThreadExitWatch::~ThreadExitWatch()
{
    // Waits for a call under way, so what onExit touches is never reached after this.
    if (thread != nullptr)
        thread->removeListener (this);
}

bool ThreadExitWatch::exitRequested() const
{
    return thread != nullptr && thread->threadShouldExit();
}

void ThreadExitWatch::exitSignalSent()
{
    onExit();
}

}
