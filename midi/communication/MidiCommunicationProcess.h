#pragma once

#include <atomic>
#include <memory>
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>
#include "base/ListenerHolder.h"
#include "midi/communication/MidiCommunicationError.h"

namespace midi
{

class MidiCommunicationProcessObserver
{
public:
    virtual ~MidiCommunicationProcessObserver() = default;
    virtual void communicationProcessChanged() = 0;
};

// One transfer with the instrument. run() performs the whole exchange on a worker thread and
// returns a MidiCommunicationError; meanwhile the process publishes a progress value and a
// status and a detail text, which its observers hear about on the message thread.
//
// A process posts its changes to the message thread only while it has observers. One run
// without any (a background send) is destroyed on the thread that ran it, where a delivery
// still running on the message thread would meet a half-destroyed object; it posts nothing.
// A process with observers must be destroyed on the message thread.
//
// The observer list is a private base: an observer added past addListener below would never
// switch the posting on, and so never hear anything.
//
// A caller that holds the process in a std::shared_ptr lets the thread that runs it share it:
// a run the progress window gives up on can then end after the window without a freed process.
class MidiCommunicationProcess : private ListenerHolder<MidiCommunicationProcessObserver>,
                                 public juce::AsyncUpdater,
                                 public std::enable_shared_from_this<MidiCommunicationProcess>
{
public:
    MidiCommunicationProcess();
    ~MidiCommunicationProcess() override;

    // Message thread. The first observer switches the posting of changes on, the last one to
    // leave switches it off again.
    void addListener (MidiCommunicationProcessObserver* observer);
    void removeListener (MidiCommunicationProcessObserver* observer);
    using ListenerHolder::getNumListeners;

    virtual int run() = 0;
    virtual bool isSucceeded (int result) = 0;
    virtual juce::String getTitle() = 0;
    virtual bool isCancellable() = 0;

    // Once its run has ended (or when it never ran): true when it found no instrument to talk to
    // and was not cancelled, so running it again now could only end the same way.
    virtual bool foundNoInstrument() const { return false; }

    // Any thread: stored under the text lock, observers told asynchronously.
    void setStatusMessage (const juce::String& text);
    void setDetailMessage (const juce::String& text);
    juce::String getStatusMessage() const;
    juce::String getDetailMessage() const;

    // Any thread: 0 to 1; observers told asynchronously.
    void setProgress (float newProgress);
    float getProgress() const noexcept { return progress.load(); }

    // Sets both texts from a result code (the translations of its status and detail keys).
    void setErrorMessages (int code);

    // The thread that runs the process; its exit request is how Cancel reaches run().
    void setThread (juce::Thread* newThread) noexcept { thread.store (newThread); }
    juce::Thread* getThread() const noexcept { return thread.load(); }

    // True once the running thread has been asked to exit.
    bool shouldExit() const;

    void handleAsyncUpdate() override;

protected:
    // Written by the worker and read by the message thread, so it must be atomic.
    std::atomic<float> progress { 0.0f };
    juce::CriticalSection textLock;
    juce::String statusText, detailText;
    std::atomic<juce::Thread*> thread { nullptr };

    // Any thread: tells the observers, if there are any, on the message thread.
    void changed();

private:
    std::atomic<bool> observed { false };

    JUCE_DECLARE_NON_COPYABLE (MidiCommunicationProcess)
};

} // namespace midi
