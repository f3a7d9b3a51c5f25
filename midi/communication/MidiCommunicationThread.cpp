#include "midi/communication/MidiCommunicationThread.h"

#include "midi/communication/MidiCommunicationProcess.h"

namespace midi
{

MidiCommunicationThread::MidiCommunicationThread (MidiCommunicationProcess* processToRun)
    : juce::Thread ("MidiCommunicationThread"),
      process (processToRun)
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

} // namespace midi
