#include "midi/communication/MidiCommunicationTask.h"
#include "midi/port/ThreadExitWatch.h"
#include "midi/port/CQRVMidi.h"
#include "midi/port/CQRVMidiMessage.h"
#include "midi/communication/MidiCommunicationError.h"
#include "midi/communication/MidiCommunicationThread.h"
#include "midi/device/MidiDeviceManager.h"

#include <algorithm>
#include <atomic>

namespace x40893_midi
{

namespace
{
    std::atomic<ExchangeClock*> defaultClock { nullptr };

    void queueMessage (midi::MidiMessageQueue& queue, const void* bytes, size_t length)
    {
        if (bytes != nullptr && length > 0)
            queue.push (bytes, length);
    }

    ExchangeClock& currentDefaultClock()
    {
        if (auto* c = defaultClock.load())
            return *c;
        return ExchangeClock::getSystemClock();
    }
}

bool MidiCommunicationTask::exitRequested()
{
    return juce::Thread::currentThreadShouldExit();
}

bool MidiCommunicationTask::runAbandoned()
{
    return midi::MidiCommunicationThread::currentRunAbandoned();
}

void MidiCommunicationTask::setDefaultClock (ExchangeClock* newDefault) noexcept
{
    defaultClock = newDefault;
}

MidiCommunicationTask::MidiCommunicationTask (CQRVMidi* m, int ch)
    : midi (m), channel (ch), clock (&currentDefaultClock())
{
    if (midi != nullptr)
        midi->addListener (&portListener);
}

MidiCommunicationTask::~MidiCommunicationTask()
{
    // Unregister first: removeListener waits for a delivery under way, so none can reach
    // the queue while it goes away.
    if (midi != nullptr)
        midi->removeListener (&portListener);
}

void MidiCommunicationTask::PortListener::onSysExMessage (CQRVMidi*, const CQRVMidiMessage& message)
{
    queueMessage (target, message.getData(), message.getLength());
}

void MidiCommunicationTask::PortListener::onSysExSendEnded (CQRVMidi*, std::uint64_t ticket)
{
    target.noteSent (ticket);
}

void MidiCommunicationTask::onSysExMessage (CQRVMidi*, const CQRVMidiMessage& message)
{
    deliver (message.getData(), message.getLength());
}

void MidiCommunicationTask::deliver (const void* bytes, size_t length)
{
    queueMessage (queue, bytes, length);
}

int MidiCommunicationTask::getFamilyCode() const
{
    if (familyCodeOverride >= 0)
        return familyCodeOverride;

    if (midi::MidiDeviceManager::hasInstance())
        return midi::MidiDeviceManager::getInstance()->getDeviceFamilyCode();

    return -1;
}

void MidiCommunicationTask::sendMessage (const Message& message)
{
    if (runAbandoned())
        return;

    if (outlet != nullptr)
        outlet (message.data(), (int) message.size());
    else if (midi != nullptr)
    {
        queue.forgetSent();
        lastSent = midi->send (message.data(), (int) message.size());
        lastSentIsSysEx = ! message.empty() && message[0] == 0xF0;   // only these tell when they have left
    }
}

AnalyzedInformation MidiCommunicationTask::exchange (const Message& message, const std::vector<int>& kinds,
                                                     int timeoutMs, int expectedNumber)
{
    if (exitRequested())
        return AnalyzedInformation::timeoutResult();

    queue.clear();
    sendMessage (message);
    return waitForMessage (kinds, timeoutMs, expectedNumber);
}

AnalyzedInformation MidiCommunicationTask::waitForMessage (const std::vector<int>& kinds, int timeoutMs, int expectedNumber,
                                                           const std::function<void()>& onExitRequest)
{
    auto reply = waitForReply (kinds, timeoutMs, expectedNumber, onExitRequest);

    if (reply.kind == AnalyzedInformation::none && lastSent.ticket != 0 && midi != nullptr)
        midi->giveUp (lastSent.ticket);

    lastSent = {};
    return reply;
}

AnalyzedInformation MidiCommunicationTask::waitForReply (const std::vector<int>& kinds, int timeoutMs, int expectedNumber,
                                                         const std::function<void()>& onExitRequest)
{
    const auto realNow = [] { return juce::Time::getMillisecondCounter(); };
    const auto limit = (juce::uint32) juce::jmax (0, clock->getReplyTimeout (timeoutMs));
    const int familyCode = getFamilyCode();
    // An exit request interrupts the queue, so the wait wakes at once. One made before this
    // point is seen by exitRequested().
    queue.clearInterrupt();
    const midi::ThreadExitWatch exitWatch ([this] { queue.interrupt(); });
    bool exiting = false;
    juce::uint32 graceEnd = 0;

    // The count starts once the request has gone out whole (the port layer tells the queue):
    // a paced one may take longer on the cable than its reply time, and the output's thread,
    // which a busy machine may run late, may write any one after send has stopped waiting for
    // it. Meanwhile the real clock bounds the wait, so that a writer that stalls cannot hold
    // it for ever.
    const auto ticket = lastSentIsSysEx ? lastSent.ticket : 0;
    bool out = ticket == 0 || queue.hasSent (ticket);
    const juce::uint32 outBy = realNow() + (juce::uint32) (lastSent.wireTimeMs > 0 ? lastSent.wireTimeMs : lateWriteMs) + limit;
    juce::uint32 start = clock->getMillisecondCounter();

    for (;;)
    {
        if (exitWatch.exitRequested())
        {
            // The interrupt has done its job of waking the wait. Cleared before the look at the
            // run, not after: a give-up that lands after the look (the window closing just after
            // a Cancel) then still interrupts the next wait instead of being wiped, which would
            // leave the run sleeping out its whole grace.
            queue.clearInterrupt();

            // A run given up on waits for nothing, not even the reply to a command under way.
            if (runAbandoned())
                return AnalyzedInformation::timeoutResult();

            // The grace runs on the real clock: a test clock that skips silence must not skip
            // a reply that comes within it.
            if (! exiting)
            {
                graceEnd = realNow() + (juce::uint32) juce::jmax (0, clock->getExitGrace (exitGraceMs));
                if (onExitRequest != nullptr)
                    onExitRequest();
                exiting = true;

                // A request not yet out whole is given up. Stopped before its last piece began to
                // go to the driver, it never reaches the instrument whole: no reply can be on its
                // way, and the wait ends at once. Otherwise the give-up came too late and it goes
                // out whole: it counts as out, and its reply is taken within the grace.
                if (! out && ! queue.hasSent (ticket))
                {
                    if (midi != nullptr && midi->giveUp (ticket))
                        return AnalyzedInformation::timeoutResult();
                    out = true;
                    start = clock->getMillisecondCounter();
                }
            }
        }

        if (! out && queue.hasSent (ticket))
        {
            out = true;
            start = clock->getMillisecondCounter();
        }

        // How long the wait may still last: the reply time once the request is out, else
        // until the bound on its way out.
        const auto left = out ? (juce::int64) limit - (juce::int64) (juce::uint32) (clock->getMillisecondCounter() - start)
                              : (juce::int64) (juce::int32) (outBy - realNow());
        if (left < 0)
            return AnalyzedInformation::timeoutResult();

        juce::MemoryBlock message;
        if (! queue.pop (message))
        {
            if (exiting)
            {
                const auto graceLeft = (juce::int32) (graceEnd - realNow());
                if (graceLeft < 0)
                    return AnalyzedInformation::timeoutResult();

                queue.waitForMessage ((int) juce::jmin ((juce::int64) graceLeft, left) + 1);
            }
            else if (! out)
                queue.waitForMessageOrSent (ticket, (int) left + 1);   // real time: the cable does not skip
            else
                clock->waitForMessage (queue, (int) left + 1);
            continue;
        }

        auto info = AnalyzedInformation::analyze (static_cast<const juce::uint8*> (message.getData()),
                                                  message.getSize(), familyCode);

        if (std::find (kinds.begin(), kinds.end(), info.kind) == kinds.end())
            continue;

        // A dump for another number is a leftover or was sent on the instrument's own account.
        if (expectedNumber >= 0 && AnalyzedInformation::carriesNumber (info.kind) && info.number != expectedNumber)
            continue;

        return info;
    }
}

int MidiCommunicationTask::mapReceive (int kind) noexcept
{
    switch (kind)
    {
        case AnalyzedInformation::brokenDump:          return ErrorMessageBroken;
        case AnalyzedInformation::negativeAcknowledge: return ErrorReceiveNakOnReceive;
        case AnalyzedInformation::none:                return ErrorTimeout;
        default:                                       return NoError;
    }
}

int MidiCommunicationTask::mapWrite (int kind) noexcept
{
    switch (kind)
    {
        case AnalyzedInformation::brokenDump:          return ErrorMessageBroken;
        case AnalyzedInformation::negativeAcknowledge: return ErrorReceiveNakOnWrite;
        case AnalyzedInformation::acknowledge:         return NoError;
        default:                                       return ErrorTimeout;
    }
}

int MidiCommunicationTask::mapUserUnit (int kind) noexcept
{
    switch (kind)
    {
        case AnalyzedInformation::brokenDump:          return ErrorMessageBroken;
        case AnalyzedInformation::negativeAcknowledge: return ErrorReceiveNakOnReceive;
        case AnalyzedInformation::unitCommandError:    return ErrorReceiveUserCommErr;
        case AnalyzedInformation::acknowledge:
        case AnalyzedInformation::unitSlotStatus:      return NoError;
        default:                                       return ErrorTimeout;
    }
}

} // namespace x40893_midi
