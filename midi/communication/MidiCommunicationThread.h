#pragma once

#include <atomic>
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>
#include "base/ListenerHolder.h"

namespace midi
{

class MidiCommunicationProcess;

class MidiCommunicationThreadListener
{
public:
    virtual ~MidiCommunicationThreadListener() = default;
    virtual void communicationThreadFinished() = 0;
};

// "MidiCommunicationThread": runs one process once and keeps its result; its listeners hear
// of the end on the message thread.
//
// An exit request made before the thread starts (Cancel pressed while a device search ran)
// holds for its run: starting a juce::Thread withdraws such a request, and the run would
// otherwise begin its exchange before a request repeated after the start could land.
class MidiCommunicationThread : public juce::Thread,
                                public ListenerHolder<MidiCommunicationThreadListener>,
                                public juce::AsyncUpdater
{
public:
    explicit MidiCommunicationThread (MidiCommunicationProcess* processToRun);
    ~MidiCommunicationThread() override;

    // juce::Thread has listeners of its own; these are ours.
    using ListenerHolder<MidiCommunicationThreadListener>::addListener;
    using ListenerHolder<MidiCommunicationThreadListener>::removeListener;

    void run() override;
    void handleAsyncUpdate() override;

    // Valid once communicationThreadFinished() has been called.
    int getResult() const noexcept { return result.load(); }

private:
    // Remembers every exit request, also one made while the thread is not running.
    struct ExitRequestLatch final : juce::Thread::Listener
    {
        void exitSignalSent() override { requested = true; }
        std::atomic<bool> requested { false };
    };

    MidiCommunicationProcess* process;
    ExitRequestLatch exitRequest;
    std::atomic<int> result { 0 };
    std::atomic<bool> hasRun { false };

    JUCE_DECLARE_NON_COPYABLE (MidiCommunicationThread)
};

} // namespace midi
