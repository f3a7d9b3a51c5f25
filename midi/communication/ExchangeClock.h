#pragma once

#include <juce_core/juce_core.h>

namespace midi { class MidiMessageQueue; }

namespace x40893_midi
{

// Time as a communication task sees it while it waits for a reply. The system clock reads
// the framework's millisecond counter and blocks on the queue; tests put a virtual one in.
class ExchangeClock
{
public:
    virtual ~ExchangeClock() = default;

    virtual juce::uint32 getMillisecondCounter() = 0;

    // Returns once the queue holds a message, the queue has been interrupted (the waiting
    // thread was asked to exit) or about `milliseconds` have passed.
    virtual void waitForMessage (midi::MidiMessageQueue& queue, int milliseconds) = 0;

    // How long a wait for a reply may last, given the exchange's own limit. A test clock may
    // lengthen it, so that a wait an exit request cut short cannot pass for one that ran out.
    virtual int getReplyTimeout (int timeoutMs) { return timeoutMs; }

    // How long, in real time, a wait still takes a reply after an exit request, given the
    // usual grace. A test clock may lengthen it, so that what ends a wait within the grace
    // cannot be taken for the grace running out.
    virtual int getExitGrace (int graceMs) { return graceMs; }

    static ExchangeClock& getSystemClock();
};

} // namespace x40893_midi
