#pragma once

#include "midi/protocol/AnalyzedInformation.h"
#include "midi/port/CQRVMidi.h"
#include "midi/port/CQRVMidiListener.h"
#include "midi/communication/ExchangeClock.h"
#include "midi/communication/MidiMessageQueue.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace x40893_midi
{

// Base of every request/reply task: listens to the port layer for its whole life, keeps
// the System Exclusive messages it receives, and makes one exchange at a time: send a
// message, then wait (blocked, not polling) for the first reply of an awaited kind.
//
// The port layer calls its listeners on its own thread, so what it holds is a member that
// only fills the queue, not the task itself: a task's type is still changing while a derived
// part is built or taken down, and a call through it then would race with that.
class MidiCommunicationTask
{
public:
    using Message = std::vector<juce::uint8>;
    using KindList = std::initializer_list<int>;

    static constexpr int identityTimeoutMs = 3000;
    static constexpr int writeTimeoutMs = 3000;
    static constexpr int receiveTimeoutMs = 5000;
    static constexpr int currentDumpTimeoutMs = 5000;
    static constexpr int unitStatusTimeoutMs = 5000;
    static constexpr int unitCommandTimeoutMs = 30000;

    // How late the output's thread may write a request on a port that does not pace before
    // the request counts as unanswered (its reply time then still follows).
    static constexpr int lateWriteMs = 10000;

    // midi may be null (nothing is heard or sent through a port layer then).
    MidiCommunicationTask (CQRVMidi* midi, int channel);
    virtual ~MidiCommunicationTask();

    // Queues a System Exclusive message as the port layer hands it over.
    void onSysExMessage (CQRVMidi* sender, const CQRVMidiMessage& message);

    // Queues a copy of one whole message, as a delivery from the port layer would.
    void deliver (const void* bytes, size_t length);

    // After the waiting thread has been asked to exit, a wait still takes a reply that comes
    // within this time (real time, whatever the task's clock): the instrument may already be
    // doing what the message under way asked for, and its reply is how the data model learns
    // of it.
    static constexpr int exitGraceMs = 500;

    // Waits for the first message whose kind is in the list, for at most timeoutMs from
    // now, or, for a request of this task that is still on its way, from when it has gone out
    // whole (its time on the cable, or a late writer's, is not part of its reply time; one
    // that is not out by its time on the cable plus timeoutMs has had its time).
    // With expectedNumber >= 0, a numbered dump (program, scale, octave, unit slot
    // status) carrying another number is passed over. Gives the timeout result (kind 1)
    // when nothing awaited came in time. An exit request to the waiting thread (Cancel, a
    // closing progress window, a stopping sender) wakes the wait at once and cuts what is
    // left of it to exitGraceMs: a silent instrument must not hold any of them for the
    // whole reply timeout. A request that has not gone out whole is given up then: stopped
    // before its last piece began to go to the driver, it never reaches the instrument whole,
    // no reply can be on its way, and the wait ends at once; with its last piece already going
    // out, it goes out whole and counts as out (its reply is taken within exitGraceMs).
    // onExitRequest, when set, is called once on the waiting thread as the exit request is
    // seen. A run given up on (runAbandoned) ends every wait at once with the timeout result.
    // A wait that ends without a reply gives up the request this task sent last: what of it is
    // still on its way is not sent (CQRVMidi::giveUp), so that it neither reaches the
    // instrument after the step was given up nor holds up the next request.
    AnalyzedInformation waitForMessage (const std::vector<int>& kinds, int timeoutMs, int expectedNumber = -1,
                                        const std::function<void()>& onExitRequest = nullptr);

    // True when the calling thread is a framework thread that has been asked to exit.
    static bool exitRequested();

    // True when the calling thread runs a transfer that has been given up (the progress window
    // went while it ran): its waits end at once and it sends nothing more.
    static bool runAbandoned();

    int getChannel() const noexcept          { return channel; }
    CQRVMidi* getMidi() const noexcept       { return midi; }
    midi::MidiMessageQueue& getQueue() noexcept { return queue; }

    // The family code written into messages and checked in replies; the device manager's
    // unless one was set here.
    int getFamilyCode() const;
    void setFamilyCode (int code) noexcept   { familyCodeOverride = code; }

    // Where the task's messages go instead of the port layer (a simulated instrument).
    using Outlet = std::function<void (const juce::uint8* bytes, int length)>;
    void setOutlet (Outlet newOutlet)        { outlet = std::move (newOutlet); }

    void setClock (ExchangeClock& newClock) noexcept { clock = &newClock; }

    // The clock that new tasks take; null puts back the system clock.
    static void setDefaultClock (ExchangeClock* newDefault) noexcept;

    // Result codes (MidiCommunicationError) of a reply kind, by the mapping of each exchange.
    static int mapReceive (int kind) noexcept;
    static int mapWrite (int kind) noexcept;
    static int mapUserUnit (int kind) noexcept;

protected:
    // Sends nothing once the run has been given up.
    void sendMessage (const Message& message);

    // One exchange. Whatever is still queued from before cannot be the reply to this
    // request, so the queue is emptied before the message goes out. A thread asked to exit
    // sends nothing more: the exchange ends at once with the timeout result.
    AnalyzedInformation exchange (const Message& message, const std::vector<int>& kinds,
                                  int timeoutMs, int expectedNumber = -1);

    CQRVMidi* const midi;
    int channel;

private:
    AnalyzedInformation waitForReply (const std::vector<int>& kinds, int timeoutMs, int expectedNumber,
                                      const std::function<void()>& onExitRequest);

    // What the port layer calls: its type is fixed for as long as it is registered, and it
    // touches nothing but the queue, which is built before it and goes after it.
    class PortListener final : public CQRVMidiListener
    {
    public:
        explicit PortListener (midi::MidiMessageQueue& q) noexcept : target (q) {}
        void onSysExMessage (CQRVMidi*, const CQRVMidiMessage& message) override;
        void onSysExSendEnded (CQRVMidi*, std::uint64_t ticket) override;

    private:
        midi::MidiMessageQueue& target;
    };

    midi::MidiMessageQueue queue;
    PortListener portListener { queue };
    ExchangeClock* clock;
    Outlet outlet;
    int familyCodeOverride = -1;
    CQRVMidi::Sending lastSent;   // the request awaiting its reply (used on the task's thread only)
    bool lastSentIsSysEx = false;

    JUCE_DECLARE_NON_COPYABLE (MidiCommunicationTask)
};

} // namespace x40893_midi
