/*
 * Checks what happens after the device search at start-up, and when quitting is allowed. The
 * continuation either receives the library and the user data or skips the receive, depending on a
 * file on the command line, AutoReceive, or an open modal dialog. The fixture runs the message
 * loop while a simulated instrument on the MIDI backend answers and counts each request. Search,
 * transfer, modal and edit state are shared singletons or globals that the test cases set and
 * reset themselves.
 */
#include "app/ApplicationInitialisation.h"
#include "app/ApplicationQuit.h"
#include "app/ApplicationStartupProcess.h"
#include "app/menu/ApplicationMenuManager.h"
#include "base/DataEditStatus.h"
#include "base/PreferencesData.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/DataCenter.h"
#include "data/actions/SetProgramNameAction.h"
#include "midi/communication/MidiCommunicationManager.h"
#include "ui/CommandIds.h"
#include "ui/MidiCommunicationDialog.h"

#include "support/ApplicationShellFixture.h"
#include "support/InstrumentOnPorts.h"

#include <cstring>

using Request = qztest::SimulatedInstrument::Request;
using x40893_preferences::PreferencesData;
namespace app = x40893_application;

namespace
{
class StartupContinuationTest : public qztest::ApplicationShellFixture
{
protected:
    application::ApplicationUndoManager& undo() { return *application::ApplicationUndoManager::getInstance(); }

    // Runs the message loop until the continuation and every transfer it started have ended.
    bool waitForStartup (app::ApplicationStartupProcess& startup)
    {
        // Done means the continuation has finished, no search is running and no modal dialog is
        // open, all within 60 seconds.
        return pumpUntil ([&] { return startup.isDone() && ! midiDeviceScanning
                                       && ! ui::ModalDialogState::getInstance()->isModalDialogOpen(); }, 60000);
    }

    bool sameProgram (int n)
    {
        const auto& program = x40893_data::DataCenter::getInstance()->library.getProgram (n);
        // Compares the first 1024 bytes of library program n with the instrument's program n, so a
        // mismatch means that program was not received or has been undone.
        return std::memcmp (program.binary, instrument.sim->programs[(size_t) n].data(), 1024) == 0;
    }

    qztest::InstrumentOnPorts instrument { *midiBackend };
};
} // namespace

TEST_F (StartupContinuationTest, AfterTheSearchTheLibraryAndTheUserDataAreReceivedOnce)
{
    app::ApplicationStartupProcess startup;
    // Fills user oscillator slot 2 on the instrument, so a receive of the user data must mark that
    // slot OnDevice.
    instrument.sim->setUnit (qztest::SimulatedInstrument::osc, 2, std::vector<uint8_t> (1100, 0x04));

    app::startDeviceSearch();
    EXPECT_TRUE (midiDeviceScanning);
    ASSERT_TRUE (waitForStartup (startup));

    EXPECT_TRUE (midi::MidiDeviceManager::getInstance()->arePortsOpen());
    // One program request for each of the 500 programs; sameProgram(0) and sameProgram(499) check
    // both ends of that range.
    EXPECT_EQ (instrument.requests (Request::programRequest), 500);
    EXPECT_EQ (instrument.requests (Request::unitStatus), 48);
    EXPECT_TRUE (sameProgram (0));
    EXPECT_TRUE (sameProgram (499));
    EXPECT_EQ (x40893_data::DataCenter::getInstance()->userData.userOscData[2].state, UserUnitSlotState::OnDevice);

    // Two transactions, the user data last; each undoes on its own.
    EXPECT_EQ (undo().getUndoDescription(), "Receive UserData");
    ASSERT_TRUE (undo().undo());
    EXPECT_EQ (undo().getUndoDescription(), "Receive Library");
    ASSERT_TRUE (undo().undo());
    EXPECT_FALSE (undo().canUndo());
    // Once both transactions are undone, program 0 no longer matches the instrument.
    EXPECT_FALSE (sameProgram (0));
    EXPECT_FALSE (x40893_midi::MidiCommunicationManager::getInstance()->busy);

    // A later search only opens the ports again.
    midi::MidiDeviceManager::getInstance()->closePorts();
    app::startDeviceSearch();
    ASSERT_TRUE (waitForStartup (startup));
    EXPECT_TRUE (midi::MidiDeviceManager::getInstance()->arePortsOpen());
    // Request counts add up over the whole test: 500 program requests means the second search
    // received nothing, and 2 device searches means the search did run again.
    EXPECT_EQ (instrument.requests (Request::programRequest), 500);
    EXPECT_EQ (instrument.requests (Request::deviceSearch), 2);
}

TEST_F (StartupContinuationTest, AFileFromTheCommandLineOrAutoReceiveOffSkipsTheReceive)
{
    struct Case { const char* what; bool fileOpened; bool autoReceive; };
    for (const auto& c : { Case { "file on the command line", true, true }, Case { "AutoReceive off", false, false } })
    {
        SCOPED_TRACE (c.what);
        // Closing the ports first shows that this case's search opened them again.
        midi::MidiDeviceManager::getInstance()->closePorts();
        PreferencesData::getInstance()->setBool ("AutoReceive", c.autoReceive);
        app::ApplicationStartupProcess startup;
        startup.fileOpened = c.fileOpened;

        app::startDeviceSearch();
        ASSERT_TRUE (waitForStartup (startup));

        EXPECT_TRUE (midi::MidiDeviceManager::getInstance()->arePortsOpen());
        // With no identity request, the receive never began, and nothing is left to undo.
        EXPECT_EQ (instrument.requests (Request::identity), 0);
        EXPECT_FALSE (undo().canUndo());
    }
}

TEST_F (StartupContinuationTest, AReceiveDisabledByAnOpenDialogIsNotCarriedOut)
{
    PreferencesData::getInstance()->setBool ("MidiPortAutoScan", false);
    app::applyMidiPortPreferences();
    // With auto scan off, the ports are named directly, so they open without a search.
    midi::MidiDeviceManager::getInstance()->setPortNames ("parvoline qz - MIDI OUT", "parvoline qz - MIDI IN");

    app::ApplicationStartupProcess startup;
    bool wasOpen = false;
    // An open modal dialog at the moment the continuation runs must disable its receive.
    ui::ModalDialogState::getInstance()->enterModal (wasOpen);
    startup.triggerAsyncUpdate();
    ASSERT_TRUE (pumpUntil ([&] { return startup.isDone(); }));
    ui::ModalDialogState::getInstance()->leaveModal (wasOpen);

    EXPECT_TRUE (midi::MidiDeviceManager::getInstance()->arePortsOpen());
    EXPECT_EQ (instrument.requests (Request::identity), 0);

    // Once done, a later continuation does not receive either.
    startup.triggerAsyncUpdate();
    // One pump is enough for the second async update to run; it must still send no identity
    // request.
    pump();
    EXPECT_EQ (instrument.requests (Request::identity), 0);
}

TEST_F (StartupContinuationTest, QuittingIsRefusedWhileASearchATransferOrADialogRuns)
{
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        // The button pressed in the discard question: 2 quits without saving and 0 cancels, as the
        // table's cases show.
        int answer;          // to the discard question, when it comes
        bool expectQuit;
    };
    auto rename = [this]
    {
        undo().beginNewTransaction ("Rename");
        undo().perform (new x40893_action::SetProgramNameAction (0, "Edited"));
    };
    const Case cases[] = {
        { "nothing edited",          [] {},                                                          1, true },
        { "edited, no",              rename,                                                         2, true },
        { "edited, cancel",          rename,                                                         0, false },
        { "search running",          [] { midiDeviceScanning = true; },                             1, false },
        { "transfer running",        [] { x40893_midi::MidiCommunicationManager::getInstance()->busy = true; }, 1, false },
        { "dialog open",             [] { bool w; ui::ModalDialogState::getInstance()->enterModal (w); }, 1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        quitRequests = 0;
        c.arrange();

        AlertAnswer answer;
        answer.button = c.answer;
        auto driver = answerAlerts (answer);
        EXPECT_EQ (app::quitIfAllowed(), c.expectQuit);
        EXPECT_EQ (quitRequests, c.expectQuit ? 1 : 0);
        // Refused before any question is put.
        if (std::string (c.what).find ("running") != std::string::npos || std::string (c.what) == "dialog open")
            EXPECT_EQ (answer.shown, 0);

        // Resets the shared state so that the next case starts with no search, no transfer, no
        // modal dialog and nothing edited.
        midiDeviceScanning = false;
        x40893_midi::MidiCommunicationManager::getInstance()->busy = false;
        ui::ModalDialogState::getInstance()->leaveModal (false);
        application::DataEditStatus::getInstance()->setEdited (false);
    }

    // The exit command during a real transfer's progress dialog: nothing is cut short.
    PreferencesData::getInstance()->setBool ("MidiPortAutoScan", false);
    app::applyMidiPortPreferences();
    // These port names are not offered by the backend, so the receive shows its progress dialog
    // without an instrument behind it.
    midi::MidiDeviceManager::getInstance()->setPortNames ("no such port", "no such port");
    quitRequests = 0;
    bool refusedDuringTransfer = false;
    qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
    {
        auto* window = dynamic_cast<juce::ResizableWindow*> (&modal);
        if (window == nullptr || dynamic_cast<midi::MidiCommunicationDialog*> (window->getContentComponent()) == nullptr)
            return false;
        auto& commands = x40893_menu::ApplicationMenuManager::getInstance()->commandManager;
        // Counts as refused only when both quitIfAllowed and the fileExit command return false
        // while the transfer dialog is shown.
        refusedDuringTransfer = ! app::quitIfAllowed() && ! commands.invokeDirectly (ui::commands::fileExit, false);
        auto* ok = qztest::findDescendantAs<juce::TextButton> (modal, "Button");
        // Returning false keeps the driver waiting until the dialog's button can be clicked.
        if (ok == nullptr || ! ok->isVisible())
            return false;
        ok->triggerClick();
        return true;
    });
    x40893_menu::ApplicationMenuManager::getInstance()->commandManager.invokeDirectly (ui::commands::midiReceiveLibrary, false);
    EXPECT_TRUE (driver.stepDone());
    EXPECT_TRUE (refusedDuringTransfer);
    // No quit was requested during the transfer, and once its dialog has closed quitting is
    // allowed again.
    EXPECT_EQ (quitRequests, 0);
    EXPECT_TRUE (app::quitIfAllowed());
}
