/*
 * Carries a transfer's shared state between the worker that runs it and the message thread that
 * shows it. Setters store the texts under textLock and the progress atomically, then call
 * changed(). changed() posts an async update only while observed is set, and handleAsyncUpdate
 * then calls every observer on the message thread. observed is recomputed from the listener count
 * on each add and remove.
 */
#include "midi/communication/MidiCommunicationProcess.h"

namespace midi
{

MidiCommunicationProcess::MidiCommunicationProcess() = default;

MidiCommunicationProcess::~MidiCommunicationProcess()
{
    // Off the message thread a delivery could be running right now.
    jassert (! observed.load() || juce::MessageManager::existsAndIsCurrentThread());
    // Drops an update still posted, so none is delivered once destruction has begun.
    cancelPendingUpdate();
}

void MidiCommunicationProcess::addListener (MidiCommunicationProcessObserver* observer)
{
    ListenerHolder::addListener (observer);
    observed = getNumListeners() > 0;
}

void MidiCommunicationProcess::removeListener (MidiCommunicationProcessObserver* observer)
{
    ListenerHolder::removeListener (observer);
    observed = getNumListeners() > 0;
}

void MidiCommunicationProcess::changed()
{
    if (observed.load())
        triggerAsyncUpdate();
}

void MidiCommunicationProcess::setStatusMessage (const juce::String& text)
{
    const juce::ScopedLock sl (textLock);
    statusText = text;
    changed();
}

void MidiCommunicationProcess::setDetailMessage (const juce::String& text)
{
    const juce::ScopedLock sl (textLock);
    detailText = text;
    changed();
}

juce::String MidiCommunicationProcess::getStatusMessage() const
{
    const juce::ScopedLock sl (textLock);
    return statusText;
}

juce::String MidiCommunicationProcess::getDetailMessage() const
{
    const juce::ScopedLock sl (textLock);
    return detailText;
}

void MidiCommunicationProcess::setProgress (float newProgress)
{
    // Out-of-range values are clamped: 1.5 stores 1 and -0.2 stores 0.
    progress.store (juce::jlimit (0.0f, 1.0f, newProgress));
    changed();
}

void MidiCommunicationProcess::setErrorMessages (int code)
{
    // Translations are looked up before the lock is taken. Both texts are then replaced under one
    // lock, so a reader never sees one code's status beside another's detail.
    const auto status = getErrorStatusMessage (code);
    const auto detail = getErrorDetailMessage (code);

    const juce::ScopedLock sl (textLock);
    statusText = status;
    detailText = detail;
    changed();
}

bool MidiCommunicationProcess::shouldExit() const
{
    // Loaded once, so the null test and the call use the same pointer; with no thread set the
    // answer is false.
    auto* t = thread.load();
    return t != nullptr && t->threadShouldExit();
}

void MidiCommunicationProcess::handleAsyncUpdate()
{
    // triggerAsyncUpdate coalesces, so several changes may arrive as one call; observers read the
    // current values through the getters.
    callListeners ([] (MidiCommunicationProcessObserver& o) { o.communicationProcessChanged(); });
}

} // namespace midi
