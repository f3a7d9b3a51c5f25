/*
 * Runs MidiCommunicationManager::execute against an instrument simulated on virtual ports, with a
 * ModalLoopDriver acting as the user at the modal communication window. The fixture loads the
 * strings the window shows, installs a MidiCommunicationDialogRunner on the manager singleton, and
 * registers an observer that records every change of the shared modal-dialog flag. The tests check
 * execute's result, which is 0 on success and 1 on failure or when there is no runner. They also
 * check that the flag is put back to its earlier value, and how execute handles a current-program
 * send still running on the manager's program sender.
 */
#include "TransferTestSupport.h"

#include "data/LibraryData.h"
#include "ui/DialogWithNoCloseButton.h"
#include "ui/MidiCommunicationDialog.h"
#include "ui/MidiCommunicationDialogRunner.h"
#include "midi/communication/MidiCommunicationManager.h"
#include "midi/processes/ReceiveLibraryProcess.h"
#include "midi/processes/ReceiveTuneScaleProcess.h"
#include "ui/ModalDialogState.h"
#include "ui/ModalLoopDriver.h"

#include <condition_variable>
#include <cstring>
#include <thread>

using namespace qztransfertest;

namespace
{
// Records the modal-open flag at each notification, so a test can count how often it went up and
// read its last state.
class CountingModalObserver : public ui::ModalDialogStateObserver
{
public:
    void modalDialogStateChanged() override
    {
        states.push_back (Singleton<ui::ModalDialogState>::getInstance()->modalDialogOpen);
    }

    std::vector<bool> states;
};

class CommunicationManager : public ::testing::Test
{
protected:
    // The manager and the modal state are singletons that outlive each test, so every SetUp
    // installs a runner again and registers the observer afresh.
    void SetUp() override
    {
        ASSERT_TRUE (bench.portsOpen);
        // The window title and the NAK error text that the tests compare come from this table.
        Singleton<CQRVResource>::getInstance()->loadTableFromText (
            "<Strings><CommonOK Text=\"OK\"/><CommonCancel Text=\"Cancel\"/>"
            "<ConnectionReceiveLibraryTitle Text=\"Receive Library\"/>"
            "<MidiCommunicationErrorReceiveNakOnReceive Text=\"Refused.\"/>"
            "<MidiCommunicationErrorReceiveNakOnReceiveDetail Text=\"The instrument refused the request.\"/></Strings>");
        manager = Singleton<x40893_midi::MidiCommunicationManager>::getInstance();
        manager->setCommunicationRunner (std::make_unique<ui::MidiCommunicationDialogRunner>());
        modalState = Singleton<ui::ModalDialogState>::getInstance();
        modalState->addListener (&observer);
    }

    void TearDown() override
    {
        // The observer is a fixture member, so it is removed before it goes; the check skips the
        // removal when the modal-state singleton no longer exists.
        if (ui::ModalDialogState::hasInstance())
            modalState->removeListener (&observer);
    }

    // Gives the content of the manager's dialog window, or nullptr for any other modal component,
    // which the callers treat as not ready yet.
    static juce::Component* currentDialog (juce::Component& modal)
    {
        auto* window = dynamic_cast<midi::DialogWithNoCloseButton*> (&modal);
        return window != nullptr ? window->getContentComponent() : nullptr;
    }

    InstrumentOnVirtualPorts bench;
    x40893_midi::MidiCommunicationManager* manager = nullptr;
    ui::ModalDialogState* modalState = nullptr;
    CountingModalObserver observer;
};
} // namespace

TEST_F (CommunicationManager, ASuccessfulTransferReturnsZeroWithoutTheUser)
{
    x40893_data::LibraryData target;
    x40893_midi::ReceiveLibraryProcess process (&target);

    // The instrument holds its first answer until the window has been looked at, so a fast
    // transfer cannot close the window before the driver's timer sees it.
    std::atomic<bool> seen { false };
    // Waits at most 4000 × 5 ms = 20 s; if the driver never sees the window, the answer still goes
    // out and the checks below fail instead of the test hanging.
    bench.beforeAnswer = [&] (const Bytes&)
    {
        for (int i = 0; i < 4000 && ! seen; ++i)
            juce::Thread::sleep (5);
    };

    bool flagWhileOpen = false;
    juce::String title;
    qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
    {
        flagWhileOpen = modalState->modalDialogOpen;
        title = modal.getName();
        seen = true;
        return true;
    });

    // 0 must come back without any click, and guardFired being false shows the driver's own time
    // guard did not have to end the loop.
    EXPECT_EQ (0, manager->execute (&process));
    EXPECT_FALSE (driver.guardFired());
    EXPECT_TRUE (flagWhileOpen);
    EXPECT_EQ (juce::String ("Receive Library"), title);
    EXPECT_FALSE (modalState->modalDialogOpen);
    // Checks the received bytes of program 499 against the simulator's copy, not just the result
    // code.
    EXPECT_EQ (0, std::memcmp (target.programs[499].binary, bench.sim.programs[499].data(), 1024));

    // The observers hear of both changes.
    EXPECT_TRUE (qzmiditest::pumpUntil ([&] { return ! observer.states.empty() && ! observer.states.back(); }, 5000));
    // Exactly one true entry means the flag went up once for this execute and, per the wait above,
    // came down again.
    EXPECT_EQ (1, std::count (observer.states.begin(), observer.states.end(), true));
}

TEST_F (CommunicationManager, AFailedTransferReturnsOneOnceTheUserHasSeenIt)
{
    x40893_data::TuneScaleData target;
    x40893_midi::ReceiveTuneScaleProcess process (2, &target);
    bench.setFault (1, Fault::nak);

    juce::String shownStatus;
    qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
    {
        auto* dialog = currentDialog (modal);
        auto* ok = dialog != nullptr ? qztest::findDescendantAs<juce::TextButton> (*dialog, "Button") : nullptr;
        // Returning false asks the driver to look again later; the OK button is checked for
        // visibility before the error text is read.
        if (ok == nullptr || ! ok->isVisible())
            return false;

        if (auto* status = qztest::findDescendantAs<juce::Label> (*dialog, "StatusMessage"))
            shownStatus = status->getText();
        ok->triggerClick();
        return true;
    });

    // The click is what lets execute return, so a result of 1 follows the user having seen
    // "Refused.".
    EXPECT_EQ (1, manager->execute (&process));
    EXPECT_FALSE (driver.guardFired());
    EXPECT_EQ (juce::String ("Refused."), shownStatus);
    EXPECT_FALSE (modalState->modalDialogOpen);
}

TEST_F (CommunicationManager, ExecuteWaitsForTheSendUnderWayAndDropsWhatWaitsBehindIt)
{
    std::mutex m;
    std::condition_variable cv;
    bool held = false, release = false;
    // Holds the answer to any message with 0x40 at index 6 until release is set; every other
    // message is answered at once.
    bench.beforeAnswer = [&] (const Bytes& msg)
    {
        if (msg.size() > 6 && msg[6] == 0x40)
        {
            std::unique_lock<std::mutex> l (m);
            held = true;
            cv.notify_all();
            cv.wait (l, [&] { return release; });
        }
    };

    x40893_data::ProgramData first, second;
    first.setProgramName ("First");
    second.setProgramName ("Second");

    // Blocks until that answer is being held, so the first send is known to be under way before
    // the second is handed over.
    manager->transmitCurrentProgram (first);
    {
        std::unique_lock<std::mutex> l (m);
        ASSERT_TRUE (cv.wait_for (l, std::chrono::seconds (10), [&] { return held; }));
    }
    manager->transmitCurrentProgram (second);   // waits behind the send under way

    // Let the send finish only once execute has asked the sender to stop.
    auto& sender = manager->getProgramSender();
    // Releasing only after threadShouldExit turns true keeps the first send running until execute
    // has asked the sender to stop; released earlier, the sender could move on to the second
    // program first.
    std::thread releaser ([&]
    {
        while (! sender.threadShouldExit())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        std::lock_guard<std::mutex> l (m);
        release = true;
        cv.notify_all();
    });

    x40893_data::TuneScaleData target;
    x40893_midi::ReceiveTuneScaleProcess process (0, &target);
    qztest::ModalLoopDriver driver ([] (juce::Component&) { return true; });
    EXPECT_EQ (0, manager->execute (&process));
    releaser.join();

    // The dump went out before the transfer's own inquiry; the second program never did.
    const auto functions = bench.getFunctions();
    const auto dump = std::find (functions.begin(), functions.end(), 0x40);
    ASSERT_NE (functions.end(), dump);
    EXPECT_EQ (0x7E, functions[functions.size() - 2]);
    // The dump's index must lie before size - 2, the position of the transfer's 0x7E.
    EXPECT_LT (dump - functions.begin(), (long) functions.size() - 2);
    EXPECT_EQ (1, bench.sim.requestCount (qztest::SimulatedInstrument::Request::currentProgram));
    EXPECT_FALSE (sender.isThreadRunning());
    EXPECT_FALSE (sender.isPending());

    // The next hand-over starts the sender again.
    manager->transmitCurrentProgram (second);
    for (int i = 0; i < 10000 && (sender.isBusy() || sender.isThreadRunning()); ++i)
        juce::Thread::sleep (1);
    EXPECT_EQ (2, bench.sim.requestCount (qztest::SimulatedInstrument::Request::currentProgram));
}

TEST_F (CommunicationManager, WithoutARunnerNothingIsSentAndExecuteFails)
{
    manager->setCommunicationRunner (nullptr);

    x40893_data::TuneScaleData target;
    x40893_midi::ReceiveTuneScaleProcess process (0, &target);
    EXPECT_EQ (1, manager->execute (&process));
    EXPECT_TRUE (bench.getFunctions().empty());
    EXPECT_FALSE (modalState->modalDialogOpen);
}

TEST_F (CommunicationManager, ATransferInsideAnotherModalDialogLeavesItsFlagSet)
{
    bool outerWasOpen = true;
    // enterModal reports the flag's earlier value through its argument; false means nothing was
    // open, and the flag is now set as if for an outer dialog.
    modalState->enterModal (outerWasOpen);
    ASSERT_FALSE (outerWasOpen);

    x40893_data::TuneScaleData target;
    x40893_midi::ReceiveTuneScaleProcess process (0, &target);
    qztest::ModalLoopDriver driver ([] (juce::Component&) { return true; });
    EXPECT_EQ (0, manager->execute (&process));
    // execute puts back the value it found, which was open, instead of clearing the flag.
    EXPECT_TRUE (modalState->modalDialogOpen);

    modalState->leaveModal (outerWasOpen);
    EXPECT_FALSE (modalState->modalDialogOpen);
}
