// Cancel, a closing progress window and stopping senders, on the real clock: a wait for a
// reply that never comes must end soon after the thread is asked to exit, not after the
// reply timeout. (The transfer benches skip silence, so only real time shows this.)

#include "TransferTestSupport.h"

#include "data/LibraryData.h"
#include "midi/device/DeviceInquiry.h"
#include "midi/communication/MidiCommunicationManager.h"
#include "midi/exchanges/ProgramDataReceiver.h"
#include "midi/exchanges/ProgramDataTransmitter.h"
#include "midi/processes/ReceiveLibraryProcess.h"
#include "midi/exchanges/UserDelFXDataTransmitter.h"
#include "ui/DialogWithNoCloseButton.h"
#include "ui/MidiCommunicationDialog.h"
#include "ui/ModalLoopDriver.h"

using namespace qztransfertest;

namespace
{
// Far below the shortest reply timeout (3000 ms), far above the exit grace and a busy machine.
constexpr juce::uint32 promptMs = 1500;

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

// Real time from here on: the bench's clock would cut the silence short.
void useRealClock() { x40893_midi::MidiCommunicationTask::setDefaultClock (nullptr); }

bool waitForExchanges (InstrumentOnVirtualPorts& bench, int count)
{
    return qzmiditest::pumpUntil ([&] { return bench.getNumExchanges() >= count; }, 10000);
}
} // namespace

TEST (ExitRequest, EndsTheWaitOfEveryExchangeAtOnceAndSendsNothingMore)
{
    using namespace x40893_midi;
    using Exchange = std::function<int (MidiCommunicationTask::Outlet)>;

    struct Case { const char* what; int timeoutMs; Exchange exchange; };
    const Case cases[] = {
        { "identity inquiry", MidiCommunicationTask::identityTimeoutMs, [] (auto outlet)
          {
              DeviceInquiry task (nullptr);
              task.setFamilyCode (0x151);
              task.setOutlet (outlet);
              const int first = task.inquire();
              task.inquire();   // asked to exit already: nothing goes out
              return first;
          } },
        { "program receive", MidiCommunicationTask::receiveTimeoutMs, [] (auto outlet)
          {
              ProgramDataReceiver task (nullptr, 0);
              task.setFamilyCode (0x151);
              task.setOutlet (outlet);
              const int first = task.receive (3);
              task.receive (4);
              return first;
          } },
        { "program write", MidiCommunicationTask::writeTimeoutMs, [] (auto outlet)
          {
              ProgramDataTransmitter task (nullptr, 0);
              task.setFamilyCode (0x151);
              task.setOutlet (outlet);
              const int first = task.transmit (3, x40893_data::ProgramData());
              task.transmit (4, x40893_data::ProgramData());
              return first;
          } },
        // (A unit swap, clear or write is waited for to its reply: TransferUserDataTest.)
        { "unit slot status", MidiCommunicationTask::unitStatusTimeoutMs, [] (auto outlet)
          {
              UserDelFXDataTransmitter task (nullptr, 0);
              task.setFamilyCode (0x151);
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
        const bool ended = worker.waitForThreadToExit (c.timeoutMs + 10000);
        const auto took = now() - askedAt;

        EXPECT_TRUE (ended);
        EXPECT_LT (took, promptMs) << "the wait went on for " << took << " ms of its " << c.timeoutMs;
        EXPECT_EQ (ErrorTimeout, worker.result.load());   // the task saw no reply; the process calls it a cancel
        EXPECT_EQ (1, sent.load());
    }
}

TEST (ExitRequest, CancelEndsATransferWaitingForASilentInstrument)
{
    InstrumentOnVirtualPorts bench;
    ASSERT_TRUE (bench.portsOpen);
    useRealClock();
    bench.setFault (1, Fault::silent);   // the first program request goes unanswered

    x40893_data::LibraryData target;
    x40893_midi::ReceiveLibraryProcess process (&target);

    juce::uint32 cancelledAt = 0, endedAt = 0;
    int threadResult = -1;
    juce::String status;
    qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
    {
        auto* window = dynamic_cast<midi::DialogWithNoCloseButton*> (&modal);
        auto* dialog = window != nullptr ? dynamic_cast<midi::MidiCommunicationDialog*> (window->getContentComponent()) : nullptr;
        if (dialog == nullptr)
            return false;

        if (cancelledAt == 0)
        {
            if (bench.getNumExchanges() < 2)
                return false;
            qztest::findDescendantAs<juce::TextButton> (*dialog, "CancelButton")->triggerClick();
            cancelledAt = now();
            return false;
        }

        auto* ok = qztest::findDescendantAs<juce::TextButton> (*dialog, "Button");
        if (! ok->isVisible())
            return false;

        endedAt = now();
        threadResult = dialog->getCommunicationThread()->getResult();
        status = qztest::findDescendantAs<juce::Label> (*dialog, "StatusMessage")->getText();
        ok->triggerClick();
        return true;
    });

    EXPECT_EQ (1, midi::MidiCommunicationDialog::runModally (process));
    EXPECT_TRUE (driver.stepDone());
    EXPECT_FALSE (driver.guardFired());
    EXPECT_LT (endedAt - cancelledAt, promptMs) << "Cancel took " << endedAt - cancelledAt << " ms";
    EXPECT_EQ (Canceled, threadResult);
    EXPECT_EQ (juce::String ("Canceled."), status);
    EXPECT_EQ (2, bench.getNumExchanges());
}

TEST (ExitRequest, ClosingTheProgressWindowDuringASilentWaitReturnsPromptly)
{
    InstrumentOnVirtualPorts bench;
    ASSERT_TRUE (bench.portsOpen);
    useRealClock();
    bench.setFault (1, Fault::silent);

    x40893_data::LibraryData target;
    x40893_midi::ReceiveLibraryProcess process (&target);

    auto dialog = std::make_unique<midi::MidiCommunicationDialog> (&process);
    dialog->setCommunicationThread (std::make_unique<midi::MidiCommunicationThread> (&process));
    dialog->setVisible (true);   // opens the ports and starts the run
    ASSERT_TRUE (waitForExchanges (bench, 2));

    // What quitting the program does with a window still open.
    const auto closedAt = now();
    dialog.reset();
    const auto took = now() - closedAt;

    EXPECT_LT (took, promptMs) << "closing took " << took << " ms";
    EXPECT_EQ (2, bench.getNumExchanges());
}

TEST (ExitRequest, StoppingASenderThatWaitsForASilentInstrumentReturnsPromptly)
{
    InstrumentOnVirtualPorts bench;
    ASSERT_TRUE (bench.portsOpen);
    useRealClock();
    bench.setFault (1, Fault::silent);   // the inquiry is answered, the dump is not

    auto* manager = Singleton<x40893_midi::MidiCommunicationManager>::getInstance();
    manager->transmitCurrentProgram (x40893_data::ProgramData());
    ASSERT_TRUE (waitForExchanges (bench, 2));

    // What every transfer does first, on the message thread.
    const auto stoppedAt = now();
    manager->stopBackgroundSenders();
    const auto took = now() - stoppedAt;

    EXPECT_LT (took, promptMs) << "stopping took " << took << " ms";
    EXPECT_FALSE (manager->getProgramSender().isThreadRunning());
    EXPECT_EQ (2, bench.getNumExchanges());
}
