/*
 * Holds a transfer's status text, detail text and progress: a worker thread sets them and the
 * message thread reads them. Each setter writes under the text lock, or stores atomically, and
 * then triggers an async update. Several changes made before the message thread runs therefore
 * reach the listeners as one callback. Getters return a copy taken under the same lock.
 */
#include "midi/MidiCommunicationProcess.h"

namespace midi
{

MidiCommunicationProcess::MidiCommunicationProcess() = default;

MidiCommunicationProcess::~MidiCommunicationProcess()
{
    // Drops a pending callback so listeners are not called on a destroyed object.
    cancelPendingUpdate();
}

void MidiCommunicationProcess::setStatusMessage (const juce::String& text)
{
    const juce::ScopedLock sl (textLock);
    statusText = text;
    triggerAsyncUpdate();
}

void MidiCommunicationProcess::setDetailMessage (const juce::String& text)
{
    const juce::ScopedLock sl (textLock);
    detailText = text;
    triggerAsyncUpdate();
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
    // Clamped to 0..1, so 1.7 is stored as 1 and -0.2 as 0.
    progress.store (juce::jlimit (0.0f, 1.0f, newProgress));
    triggerAsyncUpdate();
}

void MidiCommunicationProcess::setErrorMessages (int code)
{
    // Both texts are looked up before the lock is taken, and both are assigned under one lock. A
    // reader never sees the status of one code paired with the detail of another.
    const auto status = getErrorStatusMessage (code);
    const auto detail = getErrorDetailMessage (code);

    const juce::ScopedLock sl (textLock);
    statusText = status;
    detailText = detail;
    triggerAsyncUpdate();
}

bool MidiCommunicationProcess::shouldExit() const
{
    auto* t = thread.load();
    // False while no thread is attached, so a run without a thread never stops early.
    return t != nullptr && t->threadShouldExit();
}

void MidiCommunicationProcess::handleAsyncUpdate()
{
    callListeners ([] (MidiCommunicationProcessObserver& o) { o.communicationProcessChanged(); });
}

} // namespace midi
