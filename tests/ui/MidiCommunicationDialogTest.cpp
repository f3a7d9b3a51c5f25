#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/CQRVResource.h"
#include "midi/communication/MidiCommunicationTask.h"
#include "midi/port/CQRVMidi.h"
#include "ui/DialogWithNoCloseButton.h"
#include "ui/MidiCommunicationDialog.h"
#include "midi/device/MidiDeviceManager.h"
#include "platform/MidiSystem.h"
#include "platform/MidiVirtualBackend.h"
#include "ui/ModalLoopDriver.h"
#include "ui/ProgressBarComponent.h"

using qztest::findDescendantAs;

namespace
{
// A process whose run() follows a script and can be held at two points by the test.
class ScriptedProcess : public midi::MidiCommunicationProcess
{
public:
    ScriptedProcess (bool cancellable, int finalResult) : cancellable (cancellable), finalResult (finalResult) {}

    int run() override
    {
        const int result = script();
        ended = true;
        return result;
    }

    int script()
    {
        ++runCount;
        setStatusMessage ("Receiving program 1");
        setDetailMessage (detail);
        setProgress (0.5f);

        // Hold until the test lets go, or Cancel asks the thread to exit.
        while (! release.load() && ! shouldExit())
            juce::Thread::sleep (2);

        if (shouldExit())
        {
            sawExitRequest = true;
            while (! releaseAfterCancel.load())
                juce::Thread::sleep (2);
            setErrorMessages (Canceled);
            return Canceled;
        }

        if (finalResult != NoError)
            setErrorMessages (finalResult);

        return finalResult;
    }

    bool isSucceeded (int result) override { return result == NoError; }
    juce::String getTitle() override       { return "Receive Library"; }
    bool isCancellable() override          { return cancellable; }

    const bool cancellable;
    const int finalResult;
    juce::String detail;
    std::atomic<int> runCount { 0 };
    std::atomic<bool> release { false }, releaseAfterCancel { false }, sawExitRequest { false }, ended { false };
};

// Sends a request on the port, then holds on past its window's close (the first exit request to
// its thread) until the thread is asked to exit once more, as whoever stops a kept run asks it;
// then gives the request up and leaves the port, as a task does at the end of its grace. A run
// still going after the test has let the port go (portGone) does not touch it.
class PortUsingProcess : public midi::MidiCommunicationProcess, private juce::Thread::Listener
{
public:
    explicit PortUsingProcess (CQRVMidi& p) : port (p) {}

    int run() override
    {
        auto* thread = getThread();
        thread->addListener (this);

        const unsigned char identityRequest[] = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
        const auto request = port.send (identityRequest, (int) sizeof identityRequest);
        started.signal();

        // Bounded, so that a test whose port owner asks nothing fails instead of hanging.
        const auto giveUpAt = juce::Time::getMillisecondCounter() + 60000;
        while (exitRequests.load() < 2 && juce::Time::getMillisecondCounter() < giveUpAt)
            exitRequested.wait (1000);
        stoppedByRequest = exitRequests.load() >= 2;

        if (! portGone.load())
        {
            clientThere = port.hasClient();
            port.giveUp (request.ticket);
            const x40893_midi::MidiCommunicationTask task (&port, 0);   // registers with the port and leaves it
        }

        thread->removeListener (this);
        ended = true;
        return Canceled;
    }

    bool isSucceeded (int result) override { return result == NoError; }
    juce::String getTitle() override       { return "Write User Data"; }
    bool isCancellable() override          { return true; }

    juce::WaitableEvent started;
    std::atomic<bool> portGone { false }, stoppedByRequest { false }, clientThere { false }, ended { false };

private:
    void exitSignalSent() override
    {
        ++exitRequests;
        exitRequested.signal();
    }

    CQRVMidi& port;
    std::atomic<int> exitRequests { 0 };
    juce::WaitableEvent exitRequested;
};

// What a step sees of the open progress window.
struct DialogView
{
    explicit DialogView (juce::Component& modal)
    {
        window = dynamic_cast<midi::DialogWithNoCloseButton*> (&modal);
        if (window == nullptr)
            return;
        dialog = dynamic_cast<midi::MidiCommunicationDialog*> (window->getContentComponent());
        if (dialog == nullptr)
            return;
        status = findDescendantAs<juce::Label> (*dialog, "StatusMessage");
        detail = findDescendantAs<juce::TextEditor> (*dialog, "DetailMessage");
        bar = findDescendantAs<ui::ProgressBarComponent> (*dialog, "ProgressBar");
        ok = findDescendantAs<juce::TextButton> (*dialog, "Button");
        cancel = findDescendantAs<juce::TextButton> (*dialog, "CancelButton");
    }

    bool valid() const { return dialog != nullptr && status && detail && bar && ok && cancel; }

    midi::DialogWithNoCloseButton* window = nullptr;
    midi::MidiCommunicationDialog* dialog = nullptr;
    juce::Label* status = nullptr;
    juce::TextEditor* detail = nullptr;
    ui::ProgressBarComponent* bar = nullptr;
    juce::TextButton* ok = nullptr;
    juce::TextButton* cancel = nullptr;
};

class MidiCommunicationDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (Singleton<CQRVResource>::getInstance()->loadTableFromText (
            "<Strings>"
            "<CommonOK Text=\"OK\"/><CommonCancel Text=\"Cancel\"/>"
            "<ConnectionErrorFailedToOpenPort Text=\"The MIDI ports could not be opened.\"/>"
            "<ConnectionErrorNotFoundparvolineqz Text=\"No instrument was found.\"/>"
            "<MidiCommunicationCanceled Text=\"Canceled.\"/>"
            "<MidiCommunicationErrorTimeout Text=\"No answer.\"/>"
            "<MidiCommunicationErrorTimeoutDetail Text=\"The instrument did not answer in time.\"/>"
            "</Strings>"));

        backend = std::make_shared<platform::MidiVirtualBackend>();
        const auto instrument = backend->addInstrument ("parvoline qz", nullptr);
        platform::MidiSystem::setBackend (backend);

        auto* manager = Singleton<midi::MidiDeviceManager>::getInstance();
        manager->setAutoScan (false);
        manager->setPortNames (CQRVMidi::getInputName (instrument.sourceIndex),
                               CQRVMidi::getOutputName (instrument.destinationIndex));
    }

    void TearDown() override
    {
        juce::DeletedAtShutdown::deleteAll();
        platform::MidiSystem::setBackend (nullptr);
    }

    // Whether another thread could take the device manager's communication lock right now.
    static bool communicationLockIsFree()
    {
        auto& lock = Singleton<midi::MidiDeviceManager>::getInstance()->getCommunicationLock();
        bool free = false;
        std::thread probe ([&] { free = lock.tryEnter(); if (free) lock.exit(); });
        probe.join();
        return free;
    }

    std::shared_ptr<platform::MidiVirtualBackend> backend;
};
}

TEST_F (MidiCommunicationDialogTest, ShowsStatusDetailAndBarThenClosesItselfOnSuccess)
{
    ScriptedProcess process (true, NoError);
    process.detail = "Program 001 \"Init Program\"";

    bool checked = false;
    qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
    {
        DialogView view (modal);
        if (! view.valid() || view.status->getText() != "Receiving program 1" || view.bar->getValue() != 50.0)
            return false;

        EXPECT_EQ (view.window->getName(), "Receive Library");
        EXPECT_EQ (view.detail->getText(), "Program 001 \"Init Program\"");
        EXPECT_TRUE (view.detail->isVisible());
        EXPECT_EQ (view.bar->getTextFromValue (view.bar->getValue()), "50%");

        // A detail text grows the dialog and moves the bar and the buttons down.
        EXPECT_EQ (view.dialog->getHeight(), 193);
        EXPECT_EQ (view.bar->getY(), 114);
        EXPECT_EQ (view.cancel->getY(), 154);
        EXPECT_EQ (view.window->getContentComponent()->getHeight(), 193);

        EXPECT_TRUE (view.cancel->isVisible());
        EXPECT_TRUE (view.cancel->isEnabled());
        EXPECT_EQ (view.cancel->getButtonText(), "Cancel");
        EXPECT_FALSE (view.ok->isVisible());
        EXPECT_FALSE (communicationLockIsFree());

        checked = true;
        process.release = true;
        return true;
    });

    const int result = midi::MidiCommunicationDialog::runModally (process);

    EXPECT_TRUE (checked);
    EXPECT_FALSE (driver.guardFired());
    EXPECT_EQ (result, 0);
    EXPECT_EQ (process.runCount.load(), 1);
    EXPECT_TRUE (communicationLockIsFree());
    EXPECT_EQ (process.getNumListeners(), 0);
}

TEST_F (MidiCommunicationDialogTest, CancelDisablesItselfAndTheRunEndsWithOne)
{
    ScriptedProcess process (true, NoError);
    int phase = 0;
    int threadResult = -1;

    qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
    {
        DialogView view (modal);
        if (! view.valid())
            return false;

        switch (phase)
        {
            case 0:
                if (view.status->getText() != "Receiving program 1")
                    return false;
                EXPECT_EQ (view.dialog->getHeight(), 150);   // no detail text
                EXPECT_EQ (view.bar->getY(), 64);
                view.cancel->triggerClick();
                phase = 1;
                return false;

            case 1:
                // Cancel is off at once, but the dialog waits for the process to return.
                if (! process.sawExitRequest.load())
                    return false;
                EXPECT_FALSE (view.cancel->isEnabled());
                EXPECT_TRUE (view.cancel->isVisible());
                EXPECT_FALSE (view.ok->isVisible());
                process.releaseAfterCancel = true;
                phase = 2;
                return false;

            case 2:
                if (! view.ok->isVisible())
                    return false;
                EXPECT_TRUE (view.ok->isEnabled());
                EXPECT_EQ (view.ok->getButtonText(), "OK");
                EXPECT_FALSE (view.cancel->isVisible());
                EXPECT_EQ (view.status->getText(), "Canceled.");
                threadResult = view.dialog->getCommunicationThread()->getResult();
                view.ok->triggerClick();
                return true;

            default:
                return true;
        }
    });

    const int result = midi::MidiCommunicationDialog::runModally (process);

    EXPECT_TRUE (driver.stepDone());
    EXPECT_FALSE (driver.guardFired());
    EXPECT_EQ (threadResult, Canceled);
    EXPECT_EQ (result, 1);
}

// Keys as the window system hands them to the window: Escape presses Cancel while the run goes
// on; at the end OK, alone, has the focus and takes Return and Escape.
TEST_F (MidiCommunicationDialogTest, EscapeCancelsARunAndReturnOrEscapeClosesItsEnd)
{
    const int returnKey = juce::KeyPress::returnKey, escapeKey = juce::KeyPress::escapeKey;
    for (const auto closingKey : { returnKey, escapeKey })
    {
        SCOPED_TRACE (closingKey == returnKey ? "Return" : "Escape");
        ScriptedProcess process (true, NoError);
        // A cancelled run ends at once (also one that a guard gives up).
        process.releaseAfterCancel = true;
        int phase = 0;
        bool okHadTheFocus = false;

        qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
        {
            DialogView view (modal);
            if (! view.valid() || ! modal.isShowing())
                return false;

            if (phase == 0)
            {
                if (view.status->getText() != "Receiving program 1")
                    return false;
                view.window->getPeer()->handleKeyPress (juce::KeyPress (escapeKey));
                phase = 1;
                return false;
            }

            if (phase == 1 && ! process.sawExitRequest.load())
                return false;

            if (! view.ok->isVisible())
                return false;
            // Another test's window on the shared display may hold the server's focus.
            okHadTheFocus = view.ok->hasKeyboardFocus (false) || ! view.window->getPeer()->isFocused();
            view.window->getPeer()->handleKeyPress (juce::KeyPress (closingKey));
            return true;
        }, 5000);

        const int result = midi::MidiCommunicationDialog::runModally (process);

        EXPECT_TRUE (driver.stepDone());
        EXPECT_FALSE (driver.guardFired());
        EXPECT_TRUE (process.sawExitRequest.load());
        EXPECT_TRUE (okHadTheFocus);
        EXPECT_EQ (result, 1);
    }
}

TEST_F (MidiCommunicationDialogTest, FailureShowsTheErrorTextsAndOk)
{
    ScriptedProcess process (false, ErrorTimeout);
    process.release = true;

    bool sawCancel = false;
    qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
    {
        DialogView view (modal);
        if (! view.valid())
            return false;

        // A process without Cancel never shows the button.
        sawCancel = sawCancel || view.cancel->isVisible();

        if (! view.ok->isVisible())
            return false;

        EXPECT_EQ (view.status->getText(), "No answer.");
        EXPECT_EQ (view.detail->getText(), "The instrument did not answer in time.");
        EXPECT_TRUE (view.detail->isVisible());
        EXPECT_EQ (view.dialog->getHeight(), 193);
        EXPECT_EQ (view.ok->getBounds(), juce::Rectangle<int> (352, 154, 88, 24));
        EXPECT_EQ (view.ok->getButtonText(), "OK");
        EXPECT_TRUE (communicationLockIsFree());
        view.ok->triggerClick();
        return true;
    });

    const int result = midi::MidiCommunicationDialog::runModally (process);

    EXPECT_TRUE (driver.stepDone());
    EXPECT_FALSE (sawCancel);
    EXPECT_EQ (result, 1);
}

TEST_F (MidiCommunicationDialogTest, WindowCannotBeClosedFromItsTitleBar)
{
    ScriptedProcess process (true, NoError);
    int phase = 0;

    qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
    {
        DialogView view (modal);
        if (! view.valid() || view.status->getText().isEmpty())
            return false;

        if (phase == 0)
        {
            EXPECT_EQ (view.window->getCloseButton(), nullptr);
            EXPECT_EQ (view.window->getMinimiseButton(), nullptr);
            EXPECT_EQ (view.window->getMaximiseButton(), nullptr);
            EXPECT_FALSE (view.window->isResizable());

            // What the window manager's close button and the close shortcut end up calling.
            view.window->userTriedToCloseWindow();
            view.window->closeButtonPressed();
            phase = 1;
            return false;
        }

        // Still open and still running a few messages later.
        EXPECT_TRUE (view.window->isCurrentlyModal());
        EXPECT_TRUE (view.window->isVisible());
        process.release = true;
        return true;
    });

    const int result = midi::MidiCommunicationDialog::runModally (process);

    EXPECT_TRUE (driver.stepDone());
    EXPECT_FALSE (driver.guardFired());
    EXPECT_EQ (result, 0);
}

TEST_F (MidiCommunicationDialogTest, PortsThatDoNotOpenShowThePortErrorAndNeverRunTheProcess)
{
    struct Case { bool autoScan; const char* expected; };
    const Case cases[] = {
        { false, "The MIDI ports could not be opened." },   // manual mode, names nobody carries
        { true,  "No instrument was found." },              // automatic mode, nothing found
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        auto* manager = Singleton<midi::MidiDeviceManager>::getInstance();
        manager->setAutoScan (c.autoScan);
        manager->setPortNames ("gone - MIDI OUT", "gone - MIDI IN");

        ScriptedProcess process (true, NoError);
        process.release = true;

        qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
        {
            DialogView view (modal);
            if (! view.valid() || ! view.ok->isVisible())
                return false;

            EXPECT_EQ (view.status->getText(), c.expected);
            EXPECT_TRUE (view.detail->getText().isEmpty());
            EXPECT_FALSE (view.cancel->isVisible());
            EXPECT_EQ (view.dialog->getHeight(), 150);
            EXPECT_EQ (view.bar->getValue(), 0.0);
            EXPECT_TRUE (communicationLockIsFree());
            view.ok->triggerClick();
            return true;
        });

        const int result = midi::MidiCommunicationDialog::runModally (process);

        EXPECT_TRUE (driver.stepDone());
        EXPECT_EQ (result, 1);
        EXPECT_EQ (process.runCount.load(), 0);

        // A search the automatic mode started ends on its own.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }
}

TEST_F (MidiCommunicationDialogTest, ShowingAgainStartsNothingTwice)
{
    ScriptedProcess process (true, NoError);
    process.release = true;

    midi::MidiCommunicationDialog dialog (&process);
    dialog.setCommunicationThread (std::make_unique<midi::MidiCommunicationThread> (&process));

    dialog.setVisible (true);
    dialog.setVisible (false);
    dialog.setVisible (true);

    // Without an enclosing window the end of the run closes nothing.
    for (int i = 0; i < 200 && ! dialog.hasSucceeded(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_TRUE (dialog.hasSucceeded());
    EXPECT_EQ (process.runCount.load(), 1);
    EXPECT_EQ (dialog.getCommunicationThread()->getResult(), 0);
}

TEST_F (MidiCommunicationDialogTest, DestroyingTheDialogStopsARunningProcess)
{
    ScriptedProcess process (true, NoError);
    process.releaseAfterCancel = true;

    {
        midi::MidiCommunicationDialog dialog (&process);
        dialog.setCommunicationThread (std::make_unique<midi::MidiCommunicationThread> (&process));
        dialog.setVisible (true);

        while (process.runCount.load() == 0)
            juce::Thread::sleep (1);
    }

    // The process saw the exit request and its thread is gone with the dialog.
    EXPECT_TRUE (process.sawExitRequest.load());
    EXPECT_EQ (process.getNumListeners(), 0);
    EXPECT_TRUE (communicationLockIsFree());
}

// A run that does not end when the window goes (this one holds on after the exit request) does
// not hold the window: the dialog leaves it after stopTimeoutMs, and the process, shared as the
// commands share theirs, lives on with it until it ends.
TEST_F (MidiCommunicationDialogTest, ARunThatOutlastsTheDialogKeepsItsSharedProcessAlive)
{
    auto process = std::make_shared<ScriptedProcess> (true, NoError);
    auto* const script = process.get();
    const std::weak_ptr<ScriptedProcess> watch = process;

    // Should the dialog wait for the run after all, the run is let go, so the test fails instead of hanging.
    juce::WaitableEvent dialogGone;
    std::thread guard ([&dialogGone, script] { if (! dialogGone.wait (20000)) script->releaseAfterCancel = true; });

    {
        midi::MidiCommunicationDialog dialog (script);
        dialog.setCommunicationThread (std::make_unique<midi::MidiCommunicationThread> (script));
        dialog.setVisible (true);

        while (script->runCount.load() == 0)
            juce::Thread::sleep (1);
    }

    const bool runWentOn = ! script->ended.load();
    dialogGone.signal();
    guard.join();

    EXPECT_TRUE (runWentOn) << "the dialog waited for the end of the run";
    EXPECT_TRUE (communicationLockIsFree());
    EXPECT_EQ (process->getNumListeners(), 0);

    process.reset();
    EXPECT_FALSE (watch.expired()) << "the process went while its run went on";
    EXPECT_EQ (midi::MidiCommunicationThread::getNumKeptRuns(), runWentOn ? 1 : 0);

    // The run ends, and only then does its process go.
    if (! watch.expired())
        script->releaseAfterCancel = true;
    midi::MidiCommunicationThread::releaseEndedRuns (true);
    EXPECT_TRUE (watch.expired());
    EXPECT_EQ (midi::MidiCommunicationThread::getNumKeptRuns(), 0);
}

// A run kept past its window may still be at work on the port. The port's owner, as it goes (at
// the program's quit as between tests), ends such a run first, whatever its window's owner left
// undone; the run's last use of the port finds it still there (the address sanitizer would see it
// freed).
TEST_F (MidiCommunicationDialogTest, ThePortGoesOnlyAfterTheRunsKeptPastTheirWindowsHaveEnded)
{
    auto process = std::make_shared<PortUsingProcess> (Singleton<midi::MidiDeviceManager>::getInstance()->getMidi());
    {
        midi::MidiCommunicationDialog dialog (process.get());
        dialog.setCommunicationThread (std::make_unique<midi::MidiCommunicationThread> (process.get()));
        dialog.setVisible (true);
        ASSERT_TRUE (process->started.wait (10000));
    }
    ASSERT_EQ (midi::MidiCommunicationThread::getNumKeptRuns(), 1) << "the window did not leave its run behind";

    // The device manager, which owns the port, goes as the framework deletes it at the end.
    juce::DeletedAtShutdown::deleteAll();
    const bool endedBeforeThePortWent = process->ended.load();

    // A run still going is ended here, away from the port.
    process->portGone = true;
    midi::MidiCommunicationThread::releaseEndedRuns (true);

    EXPECT_TRUE (endedBeforeThePortWent) << "the port went while a run kept past its window could still use it";
    EXPECT_TRUE (process->stoppedByRequest.load());
    EXPECT_TRUE (process->clientThere.load()) << "the run found the port already taken down";
    EXPECT_EQ (midi::MidiCommunicationThread::getNumKeptRuns(), 0);
}

TEST_F (MidiCommunicationDialogTest, DetailTextGrowsAndShrinksTheDialog)
{
    ScriptedProcess process (true, NoError);

    // Never shown, so no port is opened and the thread never starts.
    midi::MidiCommunicationDialog dialog (&process);
    dialog.setCommunicationThread (std::make_unique<midi::MidiCommunicationThread> (&process));

    auto* detail = findDescendantAs<juce::TextEditor> (dialog, "DetailMessage");
    auto* bar = findDescendantAs<ui::ProgressBarComponent> (dialog, "ProgressBar");
    auto* cancel = findDescendantAs<juce::TextButton> (dialog, "CancelButton");
    ASSERT_TRUE (detail != nullptr && bar != nullptr && cancel != nullptr);
    EXPECT_EQ (dialog.getHeight(), 150);

    process.setDetailMessage ("Program 002 \"Bass\"");
    process.setProgress (0.25f);
    process.handleUpdateNowIfNeeded();

    EXPECT_EQ (dialog.getBounds().getWidth(), 460);
    EXPECT_EQ (dialog.getHeight(), 193);
    EXPECT_TRUE (detail->isVisible());
    EXPECT_EQ (detail->getBounds(), juce::Rectangle<int> (20, 52, 420, 45));
    EXPECT_EQ (bar->getBounds(), juce::Rectangle<int> (20, 114, 420, 24));
    EXPECT_EQ (cancel->getBounds(), juce::Rectangle<int> (352, 154, 88, 24));
    EXPECT_EQ (bar->getValue(), 25.0);

    process.setDetailMessage ({});
    process.handleUpdateNowIfNeeded();

    EXPECT_EQ (dialog.getHeight(), 150);
    EXPECT_FALSE (detail->isVisible());
    EXPECT_EQ (bar->getBounds(), juce::Rectangle<int> (20, 64, 420, 24));
    EXPECT_EQ (cancel->getBounds(), juce::Rectangle<int> (352, 104, 88, 24));
    EXPECT_EQ (process.runCount.load(), 0);
}
