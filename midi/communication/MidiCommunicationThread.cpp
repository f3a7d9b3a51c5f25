#include "midi/communication/MidiCommunicationThread.h"

#include "midi/communication/MidiCommunicationProcess.h"

#include <mutex>
#include <vector>

namespace midi
{

namespace
{
    // The threads whose runs were given up and left to end on their own.
    struct KeptRuns
    {
        std::mutex lock;
        std::vector<std::unique_ptr<MidiCommunicationThread>> threads;
    };

    KeptRuns& keptRuns()
    {
        static KeptRuns runs;
        return runs;
    }
}

MidiCommunicationThread::MidiCommunicationThread (MidiCommunicationProcess* processToRun)
    : juce::Thread ("MidiCommunicationThread"),
      process (processToRun),
      processOwner (processToRun != nullptr ? processToRun->weak_from_this().lock() : nullptr)
{
    juce::Thread::addListener (&exitRequest);
}

MidiCommunicationThread::~MidiCommunicationThread()
{
    cancelPendingUpdate();

    // The base class would only assert here: the worker must be gone before our members are.
    stopThread (-1);
    juce::Thread::removeListener (&exitRequest);
}

void MidiCommunicationThread::run()
{
    // A process runs exactly once, even if someone starts the thread again.
    if (process == nullptr || hasRun.exchange (true))
        return;

    if (exitRequest.requested && ! threadShouldExit())
        signalThreadShouldExit();

    process->setThread (this);
    result.store (process->run());
    triggerAsyncUpdate();
}

void MidiCommunicationThread::handleAsyncUpdate()
{
    callListeners ([] (MidiCommunicationThreadListener& l) { l.communicationThreadFinished(); });
}

void MidiCommunicationThread::abandon()
{
    // Set before the request, so the wait the request wakes sees it.
    abandoned = true;
    signalThreadShouldExit();
    notify();
}

bool MidiCommunicationThread::currentRunAbandoned()
{
    auto* thread = dynamic_cast<MidiCommunicationThread*> (juce::Thread::getCurrentThread());
    return thread != nullptr && thread->isAbandoned();
}

void MidiCommunicationThread::keepUntilRunEnds (std::unique_ptr<MidiCommunicationThread> thread)
{
    jassert (thread == nullptr || thread->keepsItsProcess());
    releaseEndedRuns (false);

    if (thread == nullptr)
        return;

    auto& runs = keptRuns();
    const std::lock_guard<std::mutex> guard (runs.lock);
    runs.threads.push_back (std::move (thread));
}

void MidiCommunicationThread::releaseEndedRuns (bool waitForAll)
{
    std::vector<std::unique_ptr<MidiCommunicationThread>> released;
    {
        auto& runs = keptRuns();
        const std::lock_guard<std::mutex> guard (runs.lock);

        for (auto it = runs.threads.begin(); it != runs.threads.end();)
        {
            if (waitForAll || ! (*it)->isThreadRunning())
            {
                released.push_back (std::move (*it));
                it = runs.threads.erase (it);
            }
            else
            {
                ++it;
            }
        }
    }

    // Outside the lock: a thread still running is waited for by its destructor.
    released.clear();
}

int MidiCommunicationThread::getNumKeptRuns()
{
    auto& runs = keptRuns();
    const std::lock_guard<std::mutex> guard (runs.lock);
    return (int) runs.threads.size();
}

} // namespace midi
