// Cancel, a closing progress window and stopping senders, on the real clock: a wait for a
// reply that never comes must end soon after the thread is asked to exit, not after the
// reply timeout. (The transfer benches skip silence, so only real time shows this.) How soon
// is measured by the transfer benchmark; here every reply timeout is made 30 s long, so that
// a wait cut short stands apart from one that ran out however loaded the machine, or an hour,
// where the run ending at all tells that it took none of the waits it must not take.

#include "TransferTestSupport.h"

#include "data/LibraryData.h"
#include "midi/device/DeviceInquiry.h"
#include "midi/communication/MidiCommunicationManager.h"
#include "midi/exchanges/ProgramDataReceiver.h"
#include "midi/exchanges/ProgramDataTransmitter.h"
#include "midi/processes/ReceiveLibraryProcess.h"
#include "midi/exchanges/UserDelFXDataTransmitter.h"
#include "midi/processes/WriteUserDataProcess.h"
#include "ui/DialogWithNoCloseButton.h"
#include "ui/MidiCommunicationDialog.h"
#include "ui/ModalLoopDriver.h"

using namespace qztransfertest;

namespace
{
// Real time, with every wait for a reply allowed 30 s.
class LongReplyClock final : public x40893_midi::ExchangeClock
{
public:
    static constexpr int replyTimeoutMs = 30000;

    juce::uint32 getMillisecondCounter() override { return juce::Time::getMillisecondCounter(); }
    void waitForMessage (midi::MidiMessageQueue& queue, int milliseconds) override { queue.waitForMessage (milliseconds); }
    int getReplyTimeout (int) override { return replyTimeoutMs; }
};

LongReplyClock longReplies;

// Real time and the exchanges' own reply times, with the grace after an exit request as long as a
// unit command's reply time: a wait that the grace lets run out takes 30 s.
//
// With holdAtExitRequest set, the waiting thread, as it first sees an exit request (where it asks
// for the grace, after its look at whether the run was given up), says so (exitRequestSeen) and
// holds until a give-up has reached it: abandon() wakes the thread's own wait last, after its exit
// request has interrupted the wait for the reply. A window closed meanwhile closes right there.
class LongGraceClock final : public x40893_midi::ExchangeClock
{
public:
    juce::uint32 getMillisecondCounter() override { return juce::Time::getMillisecondCounter(); }
    void waitForMessage (midi::MidiMessageQueue& queue, int milliseconds) override { queue.waitForMessage (milliseconds); }

    int getExitGrace (int) override
    {
        if (holdAtExitRequest)
        {
            exitRequestSeen = true;
            if (auto* thread = juce::Thread::getCurrentThread())
                gaveUpWhileHeld = thread->wait (60000);
        }
        return x40893_midi::MidiCommunicationTask::unitCommandTimeoutMs;
    }

    bool holdAtExitRequest = false;
    std::atomic<bool> exitRequestSeen { false }, gaveUpWhileHeld { false };
};

// Every wait for a reply and the grace after an exit request an hour long: a wait that takes
// either does not end while a test runs, so one that ends cannot have taken it.
class HourLongWaitsClock final : public x40893_midi::ExchangeClock
{
public:
    static constexpr int waitMs = 3600 * 1000;

    juce::uint32 getMillisecondCounter() override { return juce::Time::getMillisecondCounter(); }
    void waitForMessage (midi::MidiMessageQueue& queue, int milliseconds) override { queue.waitForMessage (milliseconds); }
    int getReplyTimeout (int) override { return waitMs; }
    int getExitGrace (int) override { return waitMs; }
};

HourLongWaitsClock hourLongWaits;

// A third of the reply timeout: a wait an exit request cut short ends well within it even on a
// loaded machine under a sanitizer, one that ran out takes the whole timeout.
constexpr juce::uint32 cutShortMs = LongReplyClock::replyTimeoutMs / 3;

juce::uint32 now() { return juce::Time::getMillisecondCounter(); }

// Runs a function on a framework thread, which can be asked to exit.
class WorkThread : public juce::Thread
{
public:
    explicit WorkThread (std::function<int()> f) : juce::Thread ("MidiCommunicationThread"), work (std::move (f)) {}
    ~WorkThread() override { stopThread (-1); }

    void run() override { result = work(); }

    std::function<int()> work;
    std::atomic<int> result { -1 };
};

// From here on, instead of the bench's clock, which would cut the silence short.
void useLongReplyClock() { x40893_midi::MidiCommunicationTask::setDefaultClock (&longReplies); }

bool waitForExchanges (InstrumentOnVirtualPorts& bench, int count)
{
    return qzmiditest::pumpUntil ([&] { return bench.getNumExchanges() >= count; }, 10000);
}
} // namespace

TEST (ExitRequest, EndsTheWaitOfEveryExchangeAtOnceAndSendsNothingMore)
{
    using namespace x40893_midi;
    using Exchange = std::function<int (MidiCommunicationTask::Outlet)>;

    struct Case { const char* what; Exchange exchange; };
    const Case cases[] = {
        { "identity inquiry", [] (auto outlet)
          {
              DeviceInquiry task (nullptr);
              task.setFamilyCode (0x151);
              task.setClock (longReplies);
              task.setOutlet (outlet);
              const int first = task.inquire();
              task.inquire();   // asked to exit already: nothing goes out
              return first;
          } },
        { "program receive", [] (auto outlet)
          {
              ProgramDataReceiver task (nullptr, 0);
              task.setFamilyCode (0x151);
              task.setClock (longReplies);
              task.setOutlet (outlet);
              const int first = task.receive (3);
              task.receive (4);
              return first;
          } },
        { "program write", [] (auto outlet)
          {
              ProgramDataTransmitter task (nullptr, 0);
              task.setFamilyCode (0x151);
              task.setClock (longReplies);
              task.setOutlet (outlet);
              const int first = task.transmit (3, x40893_data::ProgramData());
              task.transmit (4, x40893_data::ProgramData());
              return first;
          } },
        { "unit swap", [] (auto outlet)
          {
              UserDelFXDataTransmitter task (nullptr, 0);
              task.setFamilyCode (0x151);
              task.setClock (longReplies);
              task.setOutlet (outlet);
              const int first = task.swap (1, 4);
              task.swap (2, 5);
              return first;
          } },
        { "unit slot status", [] (auto outlet)
          {
              UserDelFXDataTransmitter task (nullptr, 0);
              task.setFamilyCode (0x151);
              task.setClock (longReplies);
              task.setOutlet (outlet);
              juce::MemoryBlock head;
              const int first = task.requestSlotStatus (2, head);
              task.requestSlotStatus (3, head);
              return first;
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::atomic<int> sent { 0 };
        juce::WaitableEvent requestOut;
        auto silentInstrument = [&] (const juce::uint8*, int)
        {
            ++sent;
            requestOut.signal();
        };

        WorkThread worker ([&] { return c.exchange (silentInstrument); });
        worker.startThread();
        ASSERT_TRUE (requestOut.wait (10000));

        const auto askedAt = now();
        worker.signalThreadShouldExit();
        const bool ended = worker.waitForThreadToExit (LongReplyClock::replyTimeoutMs + 10000);
        const auto took = now() - askedAt;

        EXPECT_TRUE (ended);
        EXPECT_LT (took, cutShortMs) << "the wait went on for " << took << " ms of its " << LongReplyClock::replyTimeoutMs;
        EXPECT_EQ (ErrorTimeout, worker.result.load());   // the task saw no reply; the process calls it a cancel
        EXPECT_EQ (1, sent.load());
    }
}

TEST (ExitRequest, CancelEndsATransferWaitingForASilentInstrument)
{
    InstrumentOnVirtualPorts bench;
    ASSERT_TRUE (bench.portsOpen);
    useLongReplyClock();
    bench.setFault (1, Fault::silent);   // the first program request goes unanswered

    x40893_data::LibraryData target;
    x40893_midi::ReceiveLibraryProcess process (&target);

    CancelledTransfer run { [&] { return bench.getNumExchanges() >= 2; }, [] { return (double) now(); } };
    qztest::ModalLoopDriver driver (std::ref (run));

    EXPECT_EQ (1, midi::MidiCommunicationDialog::runModally (process));
    EXPECT_TRUE (driver.stepDone());
    EXPECT_FALSE (driver.guardFired());
    EXPECT_LT (run.endedAt - run.cancelledAt, cutShortMs) << "Cancel took " << run.endedAt - run.cancelledAt << " ms";
    EXPECT_EQ (Canceled, run.threadResult);
    EXPECT_EQ (juce::String ("Canceled."), run.status);
    EXPECT_EQ (2, bench.getNumExchanges());
}

// Cancel while the request has not gone out (its port takes nothing: a write that does not
// complete): no reply can be on its way, so the transfer ends at once, neither after the grace
// that a reply under way is given nor once the request's bound on its way out (the late writer's
// 10 s and its reply time) has passed. Both are an hour here, so the run ending at all tells that
// it took neither; the driver's guard, far beyond what an at-once end takes on a loaded machine
// under a sanitizer, only keeps a wrong wait from hanging the test. The request never reaches the
// instrument.
TEST (ExitRequest, CancelEndsATransferWhoseRequestHasNotGoneOutAtOnce)
{
    InstrumentOnVirtualPorts bench;
    ASSERT_TRUE (bench.portsOpen);
    x40893_midi::MidiCommunicationTask::setDefaultClock (&hourLongWaits);
    bench.backend->setWriteDelay (bench.ports.destinationIndex, HourLongWaitsClock::waitMs);

    x40893_data::LibraryData target;
    x40893_midi::ReceiveLibraryProcess process (&target);

    // The identity inquiry is on its way and stays there.
    CancelledTransfer run { [&] { return ! bench.backend->getReceivedMessages (bench.ports.destinationIndex).empty(); },
                            [] { return (double) now(); } };
    qztest::ModalLoopDriver driver (std::ref (run), 180000);

    EXPECT_EQ (1, midi::MidiCommunicationDialog::runModally (process));
    EXPECT_TRUE (driver.stepDone()) << "the run did not end after Cancel";
    EXPECT_FALSE (driver.guardFired());
    EXPECT_EQ (Canceled, run.threadResult);
    EXPECT_EQ (juce::String ("Canceled."), run.status);
    EXPECT_EQ (1u, bench.backend->getReceivedMessages (bench.ports.destinationIndex).size());
    EXPECT_EQ (0, bench.getNumExchanges());
}

// A closing progress window (the program quits) gives the run up: the wait for a unit command's
// reply ends at once, also within the grace that a Cancel before it allows, and nothing more goes
// out, not even the read-back of the slots that follows a command left without a reply. The grace
// is made as long as the reply time here, so that the window surely closes while it runs and a
// run that ended only when it ran out would take 30 s. After a Cancel the window closes just as
// the wait has seen the Cancel and found the run not given up, the moment whose give-up a wait
// once wiped.
TEST (ExitRequest, ClosingTheProgressWindowGivesUpAUnitCommandWaitingForASilentInstrument)
{
    struct WatchedWrite : x40893_midi::WriteUserDataProcess
    {
        using WriteUserDataProcess::WriteUserDataProcess;
        int run() override
        {
            const int result = WriteUserDataProcess::run();
            ended = true;
            return result;
        }
        std::atomic<bool> ended { false };
    };

    // A run that outlasts its window, a failed check here among the causes, ends before what it
    // uses goes: the clock and the model of this case.
    struct EndKeptRuns
    {
        ~EndKeptRuns() { midi::MidiCommunicationThread::releaseEndedRuns (true); }
    };

    for (const bool cancelFirst : { false, true })
    {
        SCOPED_TRACE (cancelFirst ? "Cancel, then closing as the wait looks at the Cancel" : "closing");
        LongGraceClock longGrace;
        longGrace.holdAtExitRequest = cancelFirst;
        InstrumentOnVirtualPorts bench;
        ASSERT_TRUE (bench.portsOpen);
        x40893_midi::MidiCommunicationTask::setDefaultClock (&longGrace);   // its own 30 s, in real time
        UserUnitScenario scenario (bench.sim);
        bench.setFault (2, Fault::silent);   // the second oscillator swap goes unanswered

        // Held the way the commands hold it, so that a run outlasting the window keeps it alive.
        auto process = std::make_shared<WatchedWrite> (&scenario.model);
        const EndKeptRuns endKeptRuns;
        auto dialog = std::make_unique<midi::MidiCommunicationDialog> (process.get());
        dialog->setCommunicationThread (std::make_unique<midi::MidiCommunicationThread> (process.get()));
        dialog->setVisible (true);   // opens the ports and starts the run
        ASSERT_TRUE (waitForExchanges (bench, 3));

        if (cancelFirst)
        {
            // What Cancel does; the swap under way would still be waited for, for the grace. The
            // window closes while the wait has just seen the Cancel and found the run not given up.
            dialog->getCommunicationThread()->signalThreadShouldExit();
            ASSERT_TRUE (qzmiditest::pumpUntil ([&] { return longGrace.exitRequestSeen.load(); }, 10000));
        }
        ASSERT_FALSE (process->ended.load());

        const auto closedAt = now();
        dialog.reset();
        ASSERT_TRUE (qzmiditest::pumpUntil ([&] { return process->ended.load(); }, (int) cutShortMs))
            << "the run did not end within " << cutShortMs << " ms of the window's closing";
        EXPECT_LT (now() - closedAt, cutShortMs);
        EXPECT_EQ (cancelFirst, longGrace.gaveUpWhileHeld.load());

        // Nothing after the unanswered swap: a wait that had run out would have read the slots back.
        EXPECT_EQ ((std::vector<int> { 0x7E, 0x1E, 0x1E }), bench.getFunctions());
        ASSERT_TRUE (bench.waitUntilInstrumentIsDone()) << "the instrument is still taking the unanswered swap";

        // The lists show the first swap, which the instrument confirmed, and not the second.
        EXPECT_EQ ("", findModelMismatch (scenario.model, bench.sim));
        EXPECT_EQ (3, scenario.model.userOscData[3].slotIndex);
        EXPECT_EQ (1, scenario.model.userOscData[0].slotIndex);
        EXPECT_EQ (0, scenario.model.userOscData[1].slotIndex);
    }
}

TEST (ExitRequest, StoppingASenderThatWaitsForASilentInstrumentReturnsPromptly)
{
    InstrumentOnVirtualPorts bench;
    ASSERT_TRUE (bench.portsOpen);
    useLongReplyClock();
    bench.setFault (1, Fault::silent);   // the inquiry is answered, the dump is not

    auto* manager = Singleton<x40893_midi::MidiCommunicationManager>::getInstance();
    manager->transmitCurrentProgram (x40893_data::ProgramData());
    ASSERT_TRUE (waitForExchanges (bench, 2));

    // What every transfer does first, on the message thread.
    const auto stoppedAt = now();
    manager->stopBackgroundSenders();
    const auto took = now() - stoppedAt;

    EXPECT_LT (took, cutShortMs) << "stopping took " << took << " ms";
    EXPECT_FALSE (manager->getProgramSender().isThreadRunning());
    EXPECT_EQ (2, bench.getNumExchanges());
}
