/*
 * Tests the option commands (the preferences dialog, the about box, the debug window and
 * initialise) on the PresetWindowHarness fixture, with MIDI ports from the simulated midiBackend
 * and its instruments. Each test sets preferences directly, runs a command through invoke, and
 * lets a ModalLoopDriver act as the user inside the dialog's modal loop. The results are checked
 * in three places: in PreferencesData's memory, in the saved preferences file read back
 * separately, and in the port connections the backend counts.
 */
#include "app/ApplicationStartupProcess.h"
#include "app/about/AboutComponent.h"
#include "app/about/DebugMainComponent.h"
#include "app/about/DebugWindowManager.h"
#include "app/commands/OptionCommands.h"
#include "app/qzRezudadidApplication.h"
#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "base/PreferencesDataChangeBroadcaster.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/actions/SetProgramNameAction.h"
#include "files/presets/PresetFileManager.h"
#include "midi/port/CQRVMidi.h"
#include "ui/FontLibrary.h"
#include "ui/dialogs/PreferencesEditComponent.h"
#include "window/MainComponent.h"
#include "ui/programlist/ProgramPaneComponent.h"

#include "files/ZipTestSupport.h"
#include "support/InstrumentOnPorts.h"
#include "support/PresetWindowHarness.h"
#include "support/SimulatedMouse.h"
#include "support/Snapshot.h"
#include "support/SocketInstrumentProcess.h"

using x40893_preferences::PreferencesData;
namespace keys = x40893_preferences::keys;
namespace commands = ui::commands;

namespace
{
// Adds helpers to the harness: finding a dialog's content, running the preferences command with a
// scripted step, and reading back the saved preferences file.
class OptionCommands : public qztest::PresetWindowHarness
{
protected:
    // Answers nullptr unless the modal is a DialogWindow whose content has the asked type. A
    // driver callback can then skip any other modal.
    template <typename Content>
    static Content* contentOf (juce::Component& modal)
    {
        if (auto* window = dynamic_cast<juce::DialogWindow*> (&modal))
            return dynamic_cast<Content*> (window->getContentComponent());
        return nullptr;
    }

    // Runs the preferences command; the step sets the dialog's controls as a user would and
    // presses OK (true) or Cancel (false), or with 'byKey' Return or Escape, as the window
    // system hands the key to the window. False when the dialog never showed.
    bool runPreferences (std::function<bool (PreferencesEditComponent&)> step, bool byKey = false)
    {
        // Stays false if the driver is never handed a preferences dialog, and the caller's ASSERT
        // on the return value then reports that.
        bool shown = false;
        // The callback is handed each modal component. It answers false and does nothing for any
        // modal that is not the preferences dialog, and true once it has answered the dialog.
        qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
        {
            auto* content = contentOf<PreferencesEditComponent> (modal);
            if (content == nullptr)
                return false;
            shown = true;
            const bool ok = step (*content);
            // The key route needs a peer. Without one the code falls back to clicking the button,
            // so a byKey run without a peer tests the buttons instead.
            if (byKey && modal.getPeer() != nullptr)
                modal.getPeer()->handleKeyPress (juce::KeyPress (ok ? juce::KeyPress::returnKey : juce::KeyPress::escapeKey));
            else
                (ok ? content->okButton : content->cancelButton).triggerClick();
            return true;
        });
        // invoke returns only after the modal loop ends, so the checks after it see the dialog
        // already closed.
        invoke (commands::optionPreferences);
        // Checks that the driver's guard did not fire and that no modal dialog is still registered
        // as open after the command.
        EXPECT_FALSE (driver.guardFired());
        EXPECT_FALSE (ui::ModalDialogState::getInstance()->isModalDialogOpen());
        return shown;
    }

    static void setManual (PreferencesEditComponent& dialog, bool manual)
    {
        // The synchronous notification runs the dialog's own listener at once, as a click would.
        // This is what enables the port combos in the test below.
        dialog.manualToggle.setToggleState (manual, juce::sendNotificationSync);
    }

    // The whole file text, so a test can show that Cancel wrote nothing at all.
    static juce::String storedFileText() { return PreferencesData::getPreferencesFile().loadFileAsString(); }

    // Parses the saved file rather than asking PreferencesData, so it shows what was written to
    // disk. The key is matched case-insensitively against tag names. The "(no file)" and "(no
    // key)" results fail any comparison with a real value.
    static juce::String storedValue (const char* key)
    {
        auto xml = juce::XmlDocument::parse (PreferencesData::getPreferencesFile());
        if (xml == nullptr)
            return "(no file)";
        for (auto* child : xml->getChildIterator())
            if (child->getTagName().equalsIgnoreCase (key))
                return child->getStringAttribute ("Value");
        return "(no key)";
    }

    static midi::MidiDeviceManager& devices() { return *midi::MidiDeviceManager::getInstance(); }
};

// Counts the notifications of the list preferences.
struct PreferencesObserver : application::PreferencesDataChangeBroadcasterObserver
{
    // Each notification from the broadcaster adds one.
    void preferencesDataChanged() override { ++calls; }
    int calls = 0;
    // Registers the observer for as long as it lives, so a PreferencesObserver made inside a loop
    // only counts that pass.
    ScopedListenerRegistration<application::PreferencesDataChangeBroadcaster,
                               application::PreferencesDataChangeBroadcasterObserver>
        registration { *application::PreferencesDataChangeBroadcaster::getInstance(), *this };
};
} // namespace

TEST_F (OptionCommands, TheDialogShowsTheStoredSettings)
{
    auto* preferences = PreferencesData::getInstance();

    // A stored height that is not offered shows the next larger one; one out of range is taken
    // as the lists take it.
    struct Height { int stored, position, held; };
    // Each row gives a stored height, the slider position expected for it, and originalListHeight.
    // For example, 27 is not offered, so the slider shows position 2 and the label shows "3",
    // while the held height stays 27. 0 shows position 0 and holds 20; 45 shows position 4 and
    // holds 40.
    for (const auto& h : { Height { 27, 2, 27 }, Height { 0, 0, 20 }, Height { 45, 4, 40 }, Height { 20, 0, 20 },
                           Height { 25, 1, 25 }, Height { 40, 4, 40 } })
    {
        SCOPED_TRACE (h.stored);
        preferences->setInt (keys::programListHeight, h.stored);
        PreferencesEditComponent dialog;
        EXPECT_EQ ((int) dialog.sizeSlider.getValue(), h.position);
        EXPECT_EQ (dialog.sizeValueLabel.getText(), juce::String (h.position + 1));
        EXPECT_EQ (dialog.originalListHeight, h.held);
    }

    preferences->setBool (keys::midiPortAutoScan, true);
    preferences->setBool (keys::autoReceive, false);
    preferences->setBool (keys::warnBeforeWriting, true);
    PreferencesEditComponent dialog;
    // A fixed layout, with OK placed in the dialog's lower right.
    EXPECT_EQ (dialog.getWidth(), 540);
    EXPECT_EQ (dialog.getHeight(), 315);
    EXPECT_EQ (dialog.okButton.getBounds(), juce::Rectangle<int> (432, 278, 94, 24));
    EXPECT_EQ (dialog.manualToggle.getButtonText(), text ("PreferencesDialogMidiPortManualSetting"));
    EXPECT_FALSE (dialog.manualToggle.getToggleState());
    EXPECT_FALSE (dialog.autoReceiveToggle.getToggleState());
    EXPECT_TRUE (dialog.warnToggle.getToggleState());

    // Automatic search: the port lists wait for the toggle, which writes nothing itself.
    EXPECT_FALSE (dialog.inputCombo.isEnabled());
    EXPECT_FALSE (dialog.outputCombo.isEnabled());
    setManual (dialog, true);
    EXPECT_TRUE (dialog.inputCombo.isEnabled());
    EXPECT_TRUE (dialog.outputCombo.isEnabled());
    // Toggling to manual only changes the dialog; the stored preference stays true until OK.
    EXPECT_TRUE (preferences->getBool (keys::midiPortAutoScan, false));

    // Position 3 is shown as "4", one more than the position.
    dialog.sizeSlider.setValue (3, juce::sendNotificationSync);
    EXPECT_EQ (dialog.sizeValueLabel.getText(), "4");
}

TEST_F (OptionCommands, ConfirmedPortsAreStoredSavedAndConnectedAtOnce)
{
    // Two instruments give two port pairs. The second one ignores what it is sent.
    qztest::InstrumentOnPorts first { *midiBackend };
    const auto second = midiBackend->addInstrument ("second qz", [] (const std::vector<uint8_t>&) {});

    auto* preferences = PreferencesData::getInstance();
    preferences->setBool (keys::midiPortAutoScan, false);
    preferences->setString (keys::midiInPort, CQRVMidi::getInputName (first.ports.sourceIndex));
    preferences->setString (keys::midiOutPort, CQRVMidi::getOutputName (first.ports.destinationIndex));
    // Applying the preferences and then opening the ports connects the first instrument, so the
    // test can later see that connection drop.
    x40893_application::applyMidiPortPreferences();
    ASSERT_TRUE (devices().openPorts());
    ASSERT_EQ (midiBackend->getNumConnections (first.ports.sourceIndex), 1);

    ASSERT_TRUE (runPreferences ([&] (PreferencesEditComponent& dialog)
    {
        EXPECT_TRUE (dialog.manualToggle.getToggleState());
        EXPECT_EQ (dialog.inPortNames.size(), 2);
        // Relies on the combo's item order matching the backend's port index.
        EXPECT_EQ (dialog.inputCombo.getSelectedItemIndex(), first.ports.sourceIndex);
        dialog.inputCombo.setSelectedItemIndex (second.sourceIndex);
        dialog.outputCombo.setSelectedItemIndex (second.destinationIndex);
        // Position 1 stores a height of 25, as the check below shows.
        dialog.sizeSlider.setValue (1);
        return true;
    }, true));   // confirmed with Return

    const auto inName = CQRVMidi::getInputName (second.sourceIndex);
    EXPECT_EQ (preferences->getString (keys::midiInPort, {}), inName);
    EXPECT_EQ (preferences->getInt (keys::programListHeight, 0), 25);
    // Saved, and reaching the ports without a restart.
    EXPECT_EQ (storedValue (keys::midiInPort), inName);
    // Manual choice is saved as "0" for automatic search.
    EXPECT_EQ (storedValue (keys::midiPortAutoScan), "0");
    EXPECT_EQ (devices().getInPortName(), inName);
    EXPECT_TRUE (devices().arePortsOpen());
    // The connection has moved from the first instrument to the second without a restart.
    EXPECT_EQ (midiBackend->getNumConnections (second.sourceIndex), 1);
    EXPECT_EQ (midiBackend->getNumConnections (first.ports.sourceIndex), 0);
}

TEST_F (OptionCommands, ConfirmedAutomaticSearchFindsTheInstrumentAgain)
{
    qztest::InstrumentOnPorts instrument { *midiBackend };
    const auto other = midiBackend->addInstrument ("other device", [] (const std::vector<uint8_t>&) {});

    // The start-up's continuation opens the ports when a search ends.
    auto* preferences = PreferencesData::getInstance();
    preferences->setBool (keys::autoReceive, false);
    preferences->setBool (keys::midiPortAutoScan, false);
    preferences->setString (keys::midiInPort, CQRVMidi::getInputName (other.sourceIndex));
    preferences->setString (keys::midiOutPort, CQRVMidi::getOutputName (other.destinationIndex));
    x40893_application::applyMidiPortPreferences();
    ASSERT_TRUE (devices().openPorts());
    // The start-up process is kept alive for the whole test, because its continuation is what
    // opens the ports once a search ends.
    x40893_application::ApplicationStartupProcess startup;

    ASSERT_TRUE (runPreferences ([&] (PreferencesEditComponent& dialog)
    {
        // Switching back to automatic search, which the stored preference had turned off.
        setManual (dialog, false);
        return true;
    }));

    // Right after OK, a search is running and the ports are closed. pumpUntil runs the message
    // loop until the search finishes and the ports are open again.
    EXPECT_TRUE (midiDeviceScanning);
    EXPECT_FALSE (devices().arePortsOpen());
    ASSERT_TRUE (pumpUntil ([&] { return ! midiDeviceScanning && devices().arePortsOpen(); }));
    // The search sent one request to the instrument and connected it, not the "other device" that
    // had been stored.
    EXPECT_EQ (instrument.requests (qztest::SimulatedInstrument::Request::deviceSearch), 1);
    EXPECT_EQ (midiBackend->getNumConnections (instrument.ports.sourceIndex), 1);
    EXPECT_EQ (midiBackend->getNumConnections (other.sourceIndex), 0);

    // Confirmed again with nothing changed, it searches again.
    ASSERT_TRUE (runPreferences ([] (PreferencesEditComponent&) { return true; }));
    // OK with automatic search on starts a new search even when nothing changed, so the request
    // count reaches 2.
    ASSERT_TRUE (pumpUntil ([&] { return ! midiDeviceScanning && devices().arePortsOpen(); }));
    EXPECT_EQ (instrument.requests (qztest::SimulatedInstrument::Request::deviceSearch), 2);
}

TEST_F (OptionCommands, OkWithoutAChoiceOfPortKeepsTheStoredNames)
{
    auto* preferences = PreferencesData::getInstance();
    preferences->setBool (keys::midiPortAutoScan, false);
    // Stored port names that no backend port carries.
    preferences->setString (keys::midiInPort, "Desk - MIDI OUT");
    preferences->setString (keys::midiOutPort, "Desk - MIDI IN");

    // No ports at all, then ports of which none is the stored one.
    for (const bool withPorts : { false, true })
    {
        SCOPED_TRACE (withPorts);
        if (withPorts)
            midiBackend->addInstrument ("elsewhere", [] (const std::vector<uint8_t>&) {});

        ASSERT_TRUE (runPreferences ([&] (PreferencesEditComponent& dialog)
        {
            // The first pass has no ports; the second pass has the one added instrument.
            EXPECT_EQ (dialog.inputCombo.getNumItems(), withPorts ? 1 : 0);
            // Id 0 means nothing is selected in the combo.
            EXPECT_EQ (dialog.inputCombo.getSelectedId(), 0);
            EXPECT_EQ (dialog.outputCombo.getSelectedId(), 0);
            // The warning toggle is set to a different value on each pass, so the test shows that
            // OK still stores the rest of the dialog while the names stay.
            dialog.warnToggle.setToggleState (withPorts, juce::dontSendNotification);
            return true;
        }));

        EXPECT_EQ (preferences->getString (keys::midiInPort, {}), "Desk - MIDI OUT");
        EXPECT_EQ (preferences->getString (keys::midiOutPort, {}), "Desk - MIDI IN");
        EXPECT_EQ (storedValue (keys::midiOutPort), "Desk - MIDI IN");
        // The default is the opposite of the expected value, so the check cannot pass just because
        // the key is missing.
        EXPECT_EQ (preferences->getBool (keys::warnBeforeWriting, ! withPorts), withPorts);
        // The ports are not opened with names that match no port.
        EXPECT_FALSE (devices().arePortsOpen());
    }
}

// Escape is Cancel, the row height tried on the slider taken back too.
TEST_F (OptionCommands, CancelChangesNothingButStillTellsTheLists)
{
    // The same run is done once with the Cancel button and once with Escape.
    for (const bool byKey : { false, true })
    {
        SCOPED_TRACE (byKey ? "Escape" : "Cancel");
        auto* preferences = PreferencesData::getInstance();
        preferences->setInt (keys::programListHeight, 30);
        // Saving first makes the file text a baseline that Cancel must leave unchanged.
        ASSERT_TRUE (preferences->save());
        const auto before = storedFileText();
        PreferencesObserver observer;
        // Pumping first delivers any notifications already queued, and resetting the count keeps
        // them out of the check below.
        pump();
        observer.calls = 0;

        ASSERT_TRUE (runPreferences ([] (PreferencesEditComponent& dialog)
        {
            dialog.sizeSlider.setValue (4);
            dialog.warnToggle.setToggleState (false, juce::dontSendNotification);
            setManual (dialog, true);
            // Returning false answers Cancel, or Escape when byKey is set.
            return false;
        }, byKey));

        EXPECT_EQ (preferences->getInt (keys::programListHeight, 0), 30);
        EXPECT_TRUE (preferences->getBool (keys::warnBeforeWriting, false));
        EXPECT_TRUE (preferences->getBool (keys::midiPortAutoScan, false));
        EXPECT_EQ (storedFileText(), before);
        // Toggling to manual in a cancelled dialog starts no device search.
        EXPECT_FALSE (midiDeviceScanning);
        // The lists get exactly one asynchronous notification after Cancel, even though nothing
        // stored changed.
        pump();
        EXPECT_EQ (observer.calls, 1);
    }
}

TEST_F (OptionCommands, ANewRowHeightReLaysOutEveryListAtOnce)
{
    // A main window with the preset window open, so both kinds of list exist when the height
    // changes.
    auto* main = x40893_ui::MainWindowManager::getInstance()->createMainWindow ("test");
    invoke (commands::optionOpenPresetWindow);
    pump();
    // Takes the program list's list box from tab 0, which is taken to be a ProgramPaneComponent.
    auto& table = dynamic_cast<ProgramPaneComponent*> (main->getMainComponent()->getTabs().getTabContentComponent (0))
                      ->getLeftPane().getProgramList().getListBox();
    // Before the change the rows are 25 high.
    ASSERT_EQ (table.getRowHeight(), 25);
    // The branch is opened so that its closing below shows the tree was rebuilt.
    branch (0).setOpen (true);

    ASSERT_TRUE (runPreferences ([] (PreferencesEditComponent& dialog)
    {
        dialog.sizeSlider.setValue (4);
        return true;
    }));
    pump();

    // Position 4 gives 40-pixel rows, and the list fonts grow to 24.
    EXPECT_EQ (table.getRowHeight(), 40);
    EXPECT_EQ ((int) ui::FontLibrary::getInstance()->getFont ("ProgramListName").getHeight(), 24);
    EXPECT_EQ ((int) ui::FontLibrary::getInstance()->getFont ("PresetListItemProgram").getHeight(), 24);
    // The preset tree was rebuilt with the new height.
    EXPECT_FALSE (branch (0).isOpen());
    EXPECT_EQ (leaf (0, 0).getItemHeight(), 40);
    branch (0).setOpen (true);
    pump();
    // Once reopened, adjacent rows are exactly 40 apart.
    EXPECT_EQ (leaf (0, 1).getItemPosition (false).getY() - leaf (0, 0).getItemPosition (false).getY(), 40);
}

TEST_F (OptionCommands, TheDialogListsTheSocketPortsOfTheSimulatedInstrument)
{
    // The instrument in its own process, reached through the socket back end; the application
    // set up on it from the start.
    qztest::SocketInstrumentProcess instrument;
    ASSERT_TRUE (instrument.ready) << "the simulator did not start";
    // Deleting the shutdown singletons lets them be built again on the socket backend selected
    // next.
    juce::DeletedAtShutdown::deleteAll();
    ASSERT_TRUE (instrument.selectSocketBackend());
    x40893_application::setUpLanguageAndFonts();
    x40893_application::initialiseApplicationData();
    PreferencesData::getInstance()->setBool (keys::midiPortAutoScan, false);
    ASSERT_FALSE (devices().arePortsOpen());

    ASSERT_TRUE (runPreferences ([&] (PreferencesEditComponent& dialog)
    {
        // The simulator offers one input and one output, listed under the same name.
        EXPECT_EQ (dialog.inPortNames, juce::StringArray ("Socket MIDI - Socket MIDI"));
        EXPECT_EQ (dialog.outPortNames, juce::StringArray ("Socket MIDI - Socket MIDI"));
        dialog.inputCombo.setSelectedId (1);
        dialog.outputCombo.setSelectedId (1);
        // Writes a picture of the dialog's whole top-level window as it is shown.
        EXPECT_TRUE (qztest::writeSnapshot (*dialog.getTopLevelComponent(), "preferences-dialog"));
        return true;
    }));

    EXPECT_EQ (PreferencesData::getInstance()->getString (keys::midiInPort, {}), "Socket MIDI - Socket MIDI");
    EXPECT_TRUE (devices().arePortsOpen());

    // Tearing down the singletons and the backend closes the socket, and the simulator process
    // then exits within 10 seconds.
    juce::DeletedAtShutdown::deleteAll();
    platform::MidiSystem::setBackend (nullptr);   // the connection closes; the simulator ends
    EXPECT_TRUE (instrument.process.waitForProcessToFinish (10000));
}

TEST_F (OptionCommands, TheAboutBoxShowsTheVersionAndClosesOnAClickOnThePicture)
{
    // The version shown in the box is read from this application object.
    qzRezudadidApplication application;   // the running application the version comes from

    for (const bool useEscape : { false, true })
    {
        SCOPED_TRACE (useEscape);
        bool labelClickKeptItOpen = false;
        int steps = 0;
        qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
        {
            auto* about = contentOf<AboutComponent> (modal);
            if (about == nullptr)
                return false;

            // First visit: check the layout and click the version label. Returning false keeps the
            // loop running, so the driver is handed the still-open box again on a later visit.
            if (steps++ == 0)
            {
                EXPECT_EQ (modal.getName(), text ("AboutDialogTitle"));
                EXPECT_EQ (about->getBounds().getWidth(), 600);
                EXPECT_EQ (about->getBounds().getHeight(), 400);
                // Must match the version that the application object reports.
                EXPECT_EQ (about->versionLabel.getText(), "version: 1.0.5");
                EXPECT_EQ (about->versionLabel.getBounds(), juce::Rectangle<int> (344, 368, 246, 24));
                EXPECT_EQ (about->copyrightLabel.getBounds(), juce::Rectangle<int> (16, 368, 280, 24));
                EXPECT_TRUE (about->picture.isValid());
                EXPECT_TRUE (qztest::writeSnapshot (*about, "about-box"));

                qztest::SimulatedMouse mouse (modal);
                // A click on the label must not close the box.
                mouse.press (about->versionLabel, { 20, 10 });
                mouse.release();
                return false;
            }

            // Still open after the click on the label.
            labelClickKeptItOpen = true;
            if (useEscape)
            {
                // As the window system hands the key over.
                if (auto* peer = modal.getPeer())
                    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
            }
            else
            {
                qztest::SimulatedMouse mouse (modal);
                // A click on the picture at (300, 150) closes the box.
                mouse.press (*about, { 300, 150 });
                mouse.release();
            }
            return true;
        });

        invoke (commands::optionAbout);
        EXPECT_FALSE (driver.guardFired());
        // Shows the box was still open after the label click, that is, that a second visit
        // happened.
        EXPECT_TRUE (labelClickKeptItOpen);
        EXPECT_FALSE (ui::ModalDialogState::getInstance()->isModalDialogOpen());
    }
}

TEST_F (OptionCommands, TheDebugWindowOpensOnceAndAgainAfterItWasClosed)
{
    auto* manager = x40893_debug::DebugWindowManager::getInstance();
    invoke (commands::optionDebugWindow);
    auto* window = manager->getDebugWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Debug Window");
    EXPECT_TRUE (window->isVisible());
    auto* content = dynamic_cast<DebugMainComponent*> (window->getContentComponent());
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getWidth(), 600);
    EXPECT_EQ (content->getHeight(), 400);
    EXPECT_TRUE (qztest::writeSnapshot (*window, "debug-window"));

    // A second invoke reuses the open window instead of making another.
    invoke (commands::optionDebugWindow);
    EXPECT_EQ (manager->getDebugWindow(), window);

    // Closing and then pumping lets the manager forget the window, so the next invoke builds a new
    // one.
    window->closeButtonPressed();
    pump();
    EXPECT_EQ (manager->getDebugWindow(), nullptr);

    invoke (commands::optionDebugWindow);
    EXPECT_NE (manager->getDebugWindow(), nullptr);
}

TEST_F (OptionCommands, InitialiseRemovesTheInstalledPresetsSoTheNextStartInstallsThemAgain)
{
    const auto folder = PreferencesData::getPreferencesFolder().getChildFile ("Preset Data");
    ASSERT_TRUE (folder.getChildFile ("PresetFileInformation.xml").existsAsFile());
    // Saving makes a preferences file, which initialise must leave in place (checked below).
    ASSERT_TRUE (PreferencesData::getInstance()->save());

    // An edited library asks first; Cancel keeps everything.
    auto* undo = application::ApplicationUndoManager::getInstance();
    // An undoable rename marks the library as edited, which makes initialise ask first.
    undo->beginNewTransaction ("Rename");
    undo->perform (new x40893_action::SetProgramNameAction (0, "Edited"));
    {
        AlertAnswer answer;
        // Answering with button 0 is the Cancel that keeps everything.
        answer.button = 0;
        auto driver = answerAlerts (answer);
        invoke (commands::optionInit);
        EXPECT_EQ (answer.shown, 1);
    }
    EXPECT_TRUE (folder.getChildFile ("PresetFileInformation.xml").existsAsFile());
    EXPECT_EQ (quitRequests, 0);

    // Not during a device search.
    application::DataEditStatus::getInstance()->setEdited (false);
    // While a device search runs, initialise does nothing: no folder removed and no quit
    // requested.
    midiDeviceScanning = true;
    invoke (commands::optionInit);
    midiDeviceScanning = false;
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (quitRequests, 0);

    // With no edits and no search, initialise removes the presets folder and asks once to quit.
    invoke (commands::optionInit);
    EXPECT_FALSE (folder.exists());
    EXPECT_EQ (quitRequests, 1);
    EXPECT_TRUE (PreferencesData::getPreferencesFile().existsAsFile());

    // The next start.
    juce::DeletedAtShutdown::deleteAll();
    // Starting again installs the presets anew: one catalogue entry and one preset.
    x40893_application::initialiseApplicationData();
    EXPECT_EQ (x40893_file::PresetFileManager::getInstance()->catalogue->getNumChildElements(), 1);
    EXPECT_EQ (presets().getNumPresets(), 1);
    EXPECT_TRUE (folder.getChildFile ("PresetFileInformation.xml").existsAsFile());
}

TEST_F (OptionCommands, InitialiseNeverDeletesThroughALinkOutOfThePreferencesFolder)
{
    ziptest::TempFolder outside;
    const auto kept = outside / "kept.txt";
    ASSERT_TRUE (kept.replaceWithText ("mine"));
    const auto folder = PreferencesData::getPreferencesFolder().getChildFile ("Preset Data");

    // A link inside the installed presets to a folder elsewhere.
    ASSERT_TRUE (outside.folder.createSymbolicLink (folder.getChildFile ("elsewhere"), true));
    // The link inside the folder is removed along with the folder, while the file in the link's
    // target survives.
    EXPECT_TRUE (x40893_menu::removeInstalledPresets());
    EXPECT_FALSE (folder.exists());
    EXPECT_TRUE (kept.existsAsFile());

    // The installed presets' folder itself a link.
    ASSERT_TRUE (outside.folder.createSymbolicLink (folder, true));
    // When the folder itself is a link, initialise removes only the link and leaves the folder it
    // points to intact.
    invoke (commands::optionInit);
    EXPECT_EQ (quitRequests, 1);
    EXPECT_FALSE (folder.isSymbolicLink());
    EXPECT_FALSE (folder.exists());
    EXPECT_TRUE (kept.existsAsFile());
    EXPECT_TRUE (outside.folder.isDirectory());
}
