// The application asked to quit while a transfer runs (an interrupt signal, the X connection lost,
// the session ending): the framework then ends every modal loop, the progress window's too, with
// the result that otherwise means success. The start-up's library receive against an instrument
// that falls silent after 37 programs is such a run: nothing of it is committed, and the user-data
// receive that would follow never starts, nor does any transfer asked for later.
//
// A quit ends the process's message loop for good, so the run goes on in a child process; the
// child reports what went wrong on its error output, where a thread sanitizer report would show too.

#include "app/ApplicationStartupProcess.h"
#include "app/menu/ApplicationMenuManager.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/actions/SetProgramNameAction.h"
#include "data/DataCenter.h"
#include "midi/communication/MidiCommunicationManager.h"
#include "midi/communication/MidiCommunicationThread.h"
#include "midi/port/CQRVMidi.h"
#include "ui/CommandIds.h"
#include "ui/MidiCommunicationDialog.h"
#include "ui/MidiCommunicationDialogRunner.h"

#include "support/ApplicationShellFixture.h"
#include "support/InstrumentOnPorts.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using qztest::SimulatedInstrument;
using Request = SimulatedInstrument::Request;

namespace
{
// The progress dialog, counting the transfers it is asked to run.
class CountingRunner : public x40893_midi::MidiCommunicationRunner
{
public:
    int runWithProgress (midi::MidiCommunicationProcess& process) override
    {
        ++runs;
        return dialogRunner.runWithProgress (process);
    }

    int runs = 0;

private:
    ui::MidiCommunicationDialogRunner dialogRunner;
};

class QuitDuringTransferTest : public qztest::ApplicationShellFixture
{
protected:
    // Runs in the child: the start-up's receives, a quit asked once the library receive waits for
    // the silent instrument. Ends the process, with 0 when all went as it should.
    void quitDuringTheStartUpReceive()
    {
        juce::StringArray problems;
        {
            qztest::InstrumentOnPorts instrument { *midiBackend };
            instrument.sim->injectFault (Request::programRequest, SimulatedInstrument::Fault::silent, 38);
            auto* devices = midi::MidiDeviceManager::getInstance();
            devices->setAutoScan (false);
            devices->setPortNames (CQRVMidi::getInputName (instrument.ports.sourceIndex),
                                   CQRVMidi::getOutputName (instrument.ports.destinationIndex));

            auto counting = std::make_unique<CountingRunner>();
            auto& runner = *counting;
            x40893_midi::MidiCommunicationManager::getInstance()->setCommunicationRunner (std::move (counting));

            auto& undo = *application::ApplicationUndoManager::getInstance();
            undo.beginNewTransaction ("Rename");
            undo.perform (new x40893_action::SetProgramNameAction (0, "Before"));
            const auto& library = x40893_data::DataCenter::getInstance()->library;
            const x40893_data::LibraryData before (library);

            // 37 programs have come, and the receive waits for the 38th.
            bool quitAsked = false;
            qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
            {
                auto* window = dynamic_cast<juce::ResizableWindow*> (&modal);
                if (window == nullptr || dynamic_cast<midi::MidiCommunicationDialog*> (window->getContentComponent()) == nullptr
                    || instrument.requests (Request::programRequest) < 38)
                    return false;
                quitAsked = true;
                juce::JUCEApplicationBase::quit();
                return true;
            }, 60000);

            x40893_application::ApplicationStartupProcess startup;
            startup.handleAsyncUpdate();

            if (! quitAsked)
                problems.add ("the quit was never asked");
            if (runner.runs != 1)
                problems.add (juce::String (runner.runs) + " transfers ran");
            if (instrument.requests (Request::identity) != 1 || instrument.requests (Request::unitStatus) != 0)
                problems.add ("a second transfer reached the instrument");
            if (instrument.requests (Request::programRequest) != 38)
                problems.add (juce::String (instrument.requests (Request::programRequest)) + " program requests");

            // Nor does a transfer that a command asks for now.
            x40893_menu::ApplicationMenuManager::getInstance()->commandManager.invokeDirectly (ui::commands::midiReceiveUserData, false);
            if (instrument.requests (Request::identity) != 1)
                problems.add ("a transfer asked for after the quit reached the instrument");

            const auto history = undo.getUndoDescriptions().joinIntoString (", ");
            if (history != "Rename")
                problems.add ("the undo history is " + history);
            for (int n = 0; n < 500; ++n)
                if (std::memcmp (library.getProgram (n).binary, before.getProgram (n).binary, 1024) != 0)
                {
                    problems.add ("program " + juce::String (n) + " was changed");
                    break;
                }

            // The given-up run has ended (a sanitizer sees all it did), then the ports go.
            midi::MidiCommunicationThread::releaseEndedRuns (true);
            devices->closePorts();
        }

        std::fprintf (stderr, "%s\n", problems.isEmpty() ? "as it should" : problems.joinIntoString ("; ").toRawUTF8());
        std::fflush (stderr);

        // The child ends without its tear-down: its own preferences folder goes here.
        configHome.getFolder().deleteRecursively();
        std::_Exit (problems.isEmpty() ? 0 : 1);
    }
};
} // namespace

TEST_F (QuitDuringTransferTest, AQuitDuringTheStartUpReceiveCommitsNothingAndStartsNoSecondTransfer)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (quitDuringTheStartUpReceive(), ::testing::ExitedWithCode (0),
                 ::testing::AllOf (::testing::HasSubstr ("as it should"), ::testing::Not (::testing::HasSubstr ("ThreadSanitizer"))));
}
