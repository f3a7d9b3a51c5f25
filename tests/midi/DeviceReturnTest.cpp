// An instrument that is unplugged and plugged in again is found by the next transfer or
// background send, without a restart: by its port names, or by a new search in automatic mode.

#include "TransferTestSupport.h"

#include "data/LibraryData.h"

#include "midi/communication/MidiCommunicationManager.h"
#include "midi/processes/ReceiveLibraryProcess.h"
#include "midi/processes/ReceiveTuneScaleProcess.h"
#include "ui/MidiCommunicationDialog.h"
#include "ui/MidiCommunicationDialogRunner.h"

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

using namespace qztransfertest;

namespace
{
class DeviceReturn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (bench.portsOpen);
        devices = Singleton<midi::MidiDeviceManager>::getInstance();
        manager = Singleton<x40893_midi::MidiCommunicationManager>::getInstance();
        manager->setCommunicationRunner (std::make_unique<ui::MidiCommunicationDialogRunner>());
    }

    // Pulled out; another device arrives and takes its numbers; plugged in again after it.
    void replugElsewhere()
    {
        const auto before = bench.ports;
        bench.unplug();
        bench.backend->addInstrument ("Other Synth", nullptr);
        bench.plugIn();
        ASSERT_NE (before.sourceIndex, bench.ports.sourceIndex);
        EXPECT_TRUE (devices->getMidi().hasLostPort());
    }

    // Runs the transfer as the user starts it; a failure is acknowledged at once.
    int execute (midi::MidiCommunicationProcess& process)
    {
        qztest::ModalLoopDriver driver (pressOkWhenShown);
        return manager->execute (&process);
    }

    InstrumentOnVirtualPorts bench;
    midi::MidiDeviceManager* devices = nullptr;
    x40893_midi::MidiCommunicationManager* manager = nullptr;
};
} // namespace

TEST_F (DeviceReturn, ABackgroundSendFindsTheInstrumentAgainByItsPortNames)
{
    replugElsewhere();

    x40893_data::ProgramData program;
    program.setProgramName ("Back Again");
    manager->transmitCurrentProgram (program);

    auto& sender = manager->getProgramSender();
    for (int i = 0; i < 10000 && (sender.isBusy() || sender.isThreadRunning()); ++i)
        juce::Thread::sleep (1);

    EXPECT_EQ (1, bench.sim.requestCount (qztest::SimulatedInstrument::Request::currentProgram));
    x40893_data::ProgramData received;
    std::memcpy (received.binary, bench.sim.currentProgram.data(), sizeof (received.binary));
    EXPECT_EQ (juce::String ("Back Again"), received.getProgramName().trimEnd());
    EXPECT_FALSE (devices->getMidi().hasLostPort());
}

TEST_F (DeviceReturn, ATransferSearchesAgainInAutomaticModeBeforeItGivesUp)
{
    devices->setAutoScan (true);
    replugElsewhere();

    x40893_data::TuneScaleData target;
    x40893_midi::ReceiveTuneScaleProcess process (2, &target);
    EXPECT_EQ (0, execute (process));

    EXPECT_TRUE (devices->wasDeviceFound());
    EXPECT_EQ (bench.ports.sourceIndex, devices->getScanner().getFoundInputNumber());
    EXPECT_EQ (bench.ports.destinationIndex, devices->getScanner().getFoundOutputNumber());
    EXPECT_EQ (0, std::memcmp (target.binary, bench.sim.scales[2].data(), sizeof (target.binary)));
}

TEST_F (DeviceReturn, CancelDuringTheSearchEndsTheTransferBeforeItSendsAnything)
{
    devices->setAutoScan (true);
    replugElsewhere();

    // The instrument answers the search only once Cancel has been pressed, however long that
    // takes; the end of the test lets it answer in any case, so a failure cannot hang it. The
    // hold is shared with the answering thread, which may still be in it when the test ends.
    struct Hold
    {
        void set (bool Hold::* flag)
        {
            const std::lock_guard<std::mutex> l (m);
            this->*flag = true;
            changed.notify_all();
        }

        std::mutex m;
        std::condition_variable changed;
        bool pressed = false, over = false;
    };
    const auto hold = std::make_shared<Hold>();
    bench.beforeAnswer = [hold] (const Bytes& message)
    {
        if (! qzmiditest::isSearchRequest (message))
            return;
        std::unique_lock<std::mutex> l (hold->m);
        hold->changed.wait (l, [&] { return hold->pressed || hold->over; });
    };
    struct Release
    {
        std::shared_ptr<Hold> hold;
        ~Release() { hold->set (&Hold::over); }
    } const release { hold };

    x40893_data::LibraryData target;
    x40893_midi::ReceiveLibraryProcess process (&target);
    int threadResult = -1;
    qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
    {
        auto* dialog = communicationDialogOf (modal);
        if (dialog == nullptr)
            return false;

        if (! hold->pressed)
        {
            if (! midiDeviceScanning)
                return false;
            auto* cancel = qztest::findDescendantAs<juce::TextButton> (*dialog, "CancelButton");
            EXPECT_TRUE (cancel->isVisible() && cancel->isEnabled());
            cancel->triggerClick();
            hold->set (&Hold::pressed);
            return false;
        }

        auto* ok = qztest::findDescendantAs<juce::TextButton> (*dialog, "Button");
        if (! ok->isVisible())
            return false;
        threadResult = dialog->getCommunicationThread()->getResult();
        ok->triggerClick();
        return true;
    });

    EXPECT_EQ (1, manager->execute (&process));
    EXPECT_TRUE (hold->pressed);
    EXPECT_EQ (Canceled, threadResult);
    EXPECT_TRUE (devices->arePortsOpen());   // the search found it; only the run was cancelled
    EXPECT_EQ (0, bench.sim.requestCount (qztest::SimulatedInstrument::Request::identity));
}

TEST_F (DeviceReturn, AnInstrumentThatStaysAwayEndsWithThePortError)
{
    for (bool autoScan : { false, true })
    {
        SCOPED_TRACE (autoScan ? "automatic" : "by name");
        devices->setAutoScan (false);
        ASSERT_TRUE (devices->openPorts());
        devices->setAutoScan (autoScan);

        bench.unplug();
        const auto other = bench.backend->addInstrument ("Other Synth", nullptr);   // answers no search

        x40893_data::TuneScaleData target;
        x40893_midi::ReceiveTuneScaleProcess process (2, &target);
        EXPECT_EQ (1, execute (process));
        EXPECT_FALSE (devices->arePortsOpen());
        EXPECT_FALSE (devices->wasDeviceFound());
        EXPECT_EQ (0, bench.sim.requestCount (qztest::SimulatedInstrument::Request::scaleRequest));

        bench.backend->removeDestination (other.destinationIndex);
        bench.backend->removeSource (other.sourceIndex);
        bench.plugIn();
    }
}
