#pragma once

#include <atomic>
#include <memory>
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
//
// A process whose caller holds it in a std::shared_ptr is kept alive by the thread as well,
// so a run given up on (abandon) can be left to end on its own without touching a freed process.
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

    // Gives the run up, which is more than a cancel: every wait for a reply ends at once (the
    // reply to a command under way and a read-back included), nothing more is sent, and a pause
    // on the thread's wait() ends. The run then ends after the message being written. Any thread.
    void abandon();
    bool isAbandoned() const noexcept { return abandoned.load(); }

    // True when the calling thread runs a process that has been given up.
    static bool currentRunAbandoned();

    // True when the thread shares the ownership of its process.
    bool keepsItsProcess() const noexcept { return processOwner != nullptr; }

    // Keeps a thread whose run was given up but has not ended yet, with the process it shares,
    // until the run ends: the window that ran it need not wait. Message thread.
    static void keepUntilRunEnds (std::unique_ptr<MidiCommunicationThread> thread);

    // Frees the threads kept by keepUntilRunEnds whose runs have ended; with waitForAll (at
    // shut-down, before the objects their runs use go) waits for the others first.
    static void releaseEndedRuns (bool waitForAll);
    static int getNumKeptRuns();

private:
    // Remembers every exit request, also one made while the thread is not running.
    struct ExitRequestLatch final : juce::Thread::Listener
    {
        void exitSignalSent() override { requested = true; }
        std::atomic<bool> requested { false };
    };

    MidiCommunicationProcess* process;
    std::shared_ptr<MidiCommunicationProcess> processOwner;   // null: the caller alone owns it
    ExitRequestLatch exitRequest;
    std::atomic<int> result { 0 };
    std::atomic<bool> hasRun { false };
    std::atomic<bool> abandoned { false };

    JUCE_DECLARE_NON_COPYABLE (MidiCommunicationThread)
};

} // namespace midi
