#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>

namespace x40893_midi
{

// A background sender of one kind of current value (program, scale or octave). It runs on a
// thread of its own, sends only the newest value it was handed and ends when nothing is left
// to send; values handed over during a send collapse into one further send.
//
// Whether the thread goes on or ends, and whether a hand-over must start it, are decided
// under dataLock, so a value that arrives just as the thread finishes is never left unsent.
template <typename ValueType>
class AsyncCurrentValueTransmitter : public juce::Thread,
                                     public juce::AsyncUpdater
{
public:
    explicit AsyncCurrentValueTransmitter (const juce::String& threadName)
        : juce::Thread (threadName)
    {
    }

    // Subclasses call stop() in their own destructor, before the send they override goes away.
    ~AsyncCurrentValueTransmitter() override
    {
        stop();
        cancelPendingUpdate();
    }

    // Message thread: keeps a copy of what travels and makes sure a thread will send it.
    void handOver (const ValueType& value)
    {
        bool mustStart = false;
        {
            const juce::ScopedLock sl (dataLock);
            copyTravellingFields (value, pendingData);
            hasPendingData = true;
            mustStart = ! loopActive;
            loopActive = true;
        }

        if (! mustStart)
            return;

        // A thread that has already decided to end is only on its way out; wait for it, since
        // a thread still registered as running cannot be started again.
        waitForThreadToExit (-1);

        if (! startThread())
        {
            const juce::ScopedLock sl (dataLock);
            loopActive = false;
        }
    }

    // Message thread: drops a waiting value and waits until a send under way has ended.
    void stop()
    {
        {
            const juce::ScopedLock sl (dataLock);
            hasPendingData = false;
        }

        signalThreadShouldExit();
        waitForThreadToExit (-1);

        const juce::ScopedLock sl (dataLock);
        loopActive = false;
    }

    bool isPending() const noexcept { return hasPendingData.load(); }

    // True from a hand-over that starts the thread until the thread has decided to end.
    bool isBusy() const
    {
        const juce::ScopedLock sl (dataLock);
        return loopActive;
    }

    void run() override
    {
        for (;;)
        {
            {
                const juce::ScopedLock sl (dataLock);
                if (threadShouldExit() || ! hasPendingData)
                {
                    loopActive = false;
                    break;
                }

                hasPendingData = false;
                copyTravellingFields (pendingData, sendingData);
            }

            // A failed background send is neither reported nor repeated.
            if (! send (sendingData))
                triggerAsyncUpdate();
        }

        threadEnding();
    }

    void handleAsyncUpdate() override {}

protected:
    // Sends the value on this sender's thread; true when the instrument took it.
    virtual bool send (const ValueType& value) = 0;

    // Copies the fields that travel to the instrument; the others keep their initial contents.
    virtual void copyTravellingFields (const ValueType& from, ValueType& to) = 0;

    // Called on the sender's thread after it has decided to end, just before it does.
    virtual void threadEnding() {}

private:
    std::atomic<bool> hasPendingData { false };
    ValueType pendingData;
    ValueType sendingData;   // only the sender's thread touches it
    bool loopActive = false;
    juce::CriticalSection dataLock;

    JUCE_DECLARE_NON_COPYABLE (AsyncCurrentValueTransmitter)
};

} // namespace x40893_midi
