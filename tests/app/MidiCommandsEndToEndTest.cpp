// The MIDI menu's transfers, carried out as the user starts them (commands through the command
// manager, the real progress and confirmation dialogs), against the instrument simulated in
// another process and reached over the socket back end.

#include "app/ApplicationInitialisation.h"
#include "app/ApplicationStartupProcess.h"
#include "app/menu/ApplicationMenuManager.h"
#include "base/PreferencesData.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/DataCenter.h"
#include "data/parameters/ParameterText.h"
#include "data/SelectedProgramStatus.h"
#include "data/actions/SetProgramNameAction.h"
#include "data/tuning/TuningGlobals.h"
#include "files/LibraryFileReader.h"
#include "files/LibraryFileWriter.h"
#include "midi/communication/MidiCommunicationManager.h"
#include "midi/communication/MidiCommunicationTask.h"
#include "ui/CommandIds.h"
#include "ui/MidiCommunicationDialog.h"
#include "ui/MidiCommunicationDialogRunner.h"
#include "ui/dialogs/WriteUserDataWarningComponent.h"
#include "ui/dialogs/WriteWarningComponent.h"

#include "midi/TransferTestSupport.h"
#include "support/ApplicationShellFixture.h"
#include "support/Snapshot.h"
#include "support/SocketInstrument.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <set>
#include <utility>

using namespace ui::commands;
using x40893_preferences::PreferencesData;
using qztest::SocketInstrument;

namespace
{
// How the dialogs that a command opens are answered, and what was seen of them.
struct DialogAnswers
{
    enum class Confirm { ok, okAndStopAsking, cancel };
    Confirm confirm = Confirm::ok;
    bool cancelTransfer = false;     // press Cancel in the progress dialog once it shows progress
    std::function<bool()> cancelWhen;  // ... or, when set, once this holds
    juce::String snapshotName;       // a picture of the first confirmation, in its window

    juce::StringArray confirmations; // "write" or "userData", each with its window title
    int progressDialogs = 0;
    int failuresAcknowledged = 0;
    bool cancelPressed = false;
    juce::StringArray statuses;      // the progress dialog's status lines, each change once
    juce::String pictureOfStatus;    // a picture of the progress window when it first shows this status ...
    juce::String statusPictureName;  // ... under this name
    juce::String detailAtEnd;        // its detail text when OK was pressed
    juce::String endPictureName;     // a picture of the progress window as it shows why the transfer ended

    juce::Component::SafePointer<juce::Component> lastConfirmation, lastAcknowledged;
};

// The application's runner of transfers (the progress dialog), counting its runs and noting
// whether the communication manager was busy during each.
class CountingRunner : public x40893_midi::MidiCommunicationRunner
{
public:
    int runWithProgress (midi::MidiCommunicationProcess& process) override
    {
        ++runs;
        if (! x40893_midi::MidiCommunicationManager::getInstance()->busy)
            ++runsWhileNotBusy;
        return dialogRunner.runWithProgress (process);
    }

    int runs = 0, runsWhileNotBusy = 0;

private:
    ui::MidiCommunicationDialogRunner dialogRunner;
};

class MidiEndToEndTest : public qztest::ApplicationShellFixture
{
protected:
    void SetUp() override
    {
        ApplicationShellFixture::SetUp();
        currentTuningSlot = 6;   // as at program start
        auto counting = std::make_unique<CountingRunner>();
        runner = counting.get();
        manager().setCommunicationRunner (std::move (counting));
    }

    void TearDown() override
    {
        x40893_midi::MidiCommunicationTask::setDefaultClock (nullptr);
        ApplicationShellFixture::TearDown();
        currentTuningSlot = 6;
    }

    // The undo history's transaction names, oldest first.
    static juce::String history()
    {
        auto names = undo().getUndoDescriptions();
        std::reverse (names.begin(), names.end());
        return names.joinIntoString (", ");
    }

    // Starts the simulator with the given options and points the application at it: the ports
    // are opened by name unless the test searches for the instrument. Called through
    // ASSERT_NO_FATAL_FAILURE, so that a simulator that did not start stops the test there.
    void start (const juce::StringArray& options = {}, bool openByName = true)
    {
        instrument = std::make_unique<SocketInstrument> (options);
        ASSERT_TRUE (instrument->started) << "the simulator did not start: " << instrument->whyNotStarted;
        platform::MidiSystem::setBackend (instrument->makeBackend());

        if (openByName)
        {
            auto* devices = midi::MidiDeviceManager::getInstance();
            devices->setAutoScan (false);
            devices->setPortNames (CQRVMidi::getInputName (0), CQRVMidi::getOutputName (0));
        }
    }

    // How long the skipping clock waits for a reply before it takes the instrument for silent:
    // the simulator is another process, which a busy machine may run late.
    static constexpr int socketSilenceMs = 3000;

    static x40893_data::LibraryData& library() { return x40893_data::DataCenter::getInstance()->library; }
    static x40893_data::UserData& userData()   { return x40893_data::DataCenter::getInstance()->userData; }
    static application::ApplicationUndoManager& undo() { return *application::ApplicationUndoManager::getInstance(); }
    static x40893_midi::MidiCommunicationManager& manager() { return *x40893_midi::MidiCommunicationManager::getInstance(); }

    static void setWarning (bool on) { PreferencesData::getInstance()->setBool ("WarnBeforeWriting", on); }
    static bool warning()            { return PreferencesData::getInstance()->getBool ("WarnBeforeWriting", true); }

    // Carries the command out as the menu does, answering its dialogs; true when it was handled.
    bool invoke (int command, DialogAnswers& answers)
    {
        const int runsBefore = runner->runs;
        qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
        {
            answer (modal, answers);
            return false;
        }, 120000);

        const bool handled = x40893_menu::ApplicationMenuManager::getInstance()->commandManager.invokeDirectly (command, false);
        EXPECT_FALSE (driver.guardFired()) << "a dialog of command " << command << " did not end";
        answers.progressDialogs = runner->runs - runsBefore;
        // The manager's flag is up exactly while a transfer runs.
        EXPECT_EQ (runner->runsWhileNotBusy, 0);
        EXPECT_FALSE (manager().busy);
        return handled;
    }

    bool invoke (int command)
    {
        DialogAnswers answers;
        return invoke (command, answers);
    }

    static void answer (juce::Component& modal, DialogAnswers& answers)
    {
        auto* window = dynamic_cast<juce::ResizableWindow*> (&modal);
        auto* content = window != nullptr ? window->getContentComponent() : nullptr;
        if (content == nullptr)
            return;

        if (auto* confirmation = dynamic_cast<ui::WriteConfirmationComponent*> (content))
        {
            // A clicked dialog stays modal until its click has been delivered.
            if (answers.lastConfirmation.getComponent() == &modal)
                return;
            answers.lastConfirmation = &modal;
            answers.confirmations.add ((dynamic_cast<ui::WriteUserDataWarningComponent*> (content) != nullptr ? "userData: " : "write: ")
                                       + modal.getName());
            if (answers.snapshotName.isNotEmpty())
                EXPECT_TRUE (qztest::writeSnapshot (modal, std::exchange (answers.snapshotName, {})));

            EXPECT_TRUE (ui::ModalDialogState::getInstance()->isModalDialogOpen());
            EXPECT_FALSE (manager().busy) << "a confirmation comes before the transfer";
            confirmation->getDontConfirmToggle().setToggleState (answers.confirm == DialogAnswers::Confirm::okAndStopAsking,
                                                                 juce::dontSendNotification);
            (answers.confirm == DialogAnswers::Confirm::cancel ? confirmation->getCancelButton()
                                                               : confirmation->getOkButton()).triggerClick();
            return;
        }

        if (auto* progress = dynamic_cast<midi::MidiCommunicationDialog*> (content))
        {
            auto* bar = qztest::findDescendantAs<juce::Slider> (*progress, "ProgressBar");
            auto* cancel = qztest::findDescendantAs<juce::TextButton> (*progress, "CancelButton");
            auto* status = qztest::findDescendantAs<juce::Label> (*progress, "StatusMessage");
            if (status != nullptr && (answers.statuses.isEmpty() || answers.statuses.strings.getLast() != status->getText()))
            {
                answers.statuses.add (status->getText());
                if (answers.statusPictureName.isNotEmpty() && status->getText() == answers.pictureOfStatus)
                    EXPECT_TRUE (qztest::writeSnapshot (modal, std::exchange (answers.statusPictureName, {})));
            }

            if (answers.cancelTransfer && ! answers.cancelPressed && bar != nullptr
                && (answers.cancelWhen != nullptr ? answers.cancelWhen() : bar->getValue() > 0.0)
                && cancel != nullptr && cancel->isVisible() && cancel->isEnabled())
            {
                answers.cancelPressed = true;
                cancel->triggerClick();
            }

            auto* ok = qztest::findDescendantAs<juce::TextButton> (*progress, "Button");
            if (ok != nullptr && ok->isVisible() && answers.lastAcknowledged.getComponent() != &modal)
            {
                answers.lastAcknowledged = &modal;
                ++answers.failuresAcknowledged;
                if (auto* detail = qztest::findDescendantAs<juce::TextEditor> (*progress, "DetailMessage"))
                {
                    answers.detailAtEnd = detail->getText();
                    // The box has no scroll bar: a text taller than it is cut off.
                    if (detail->isVisible())
                        EXPECT_LE (detail->getTextHeight(), detail->getBorder().subtractedFrom (detail->getLocalBounds()).getHeight())
                            << detail->getText();
                }
                if (answers.endPictureName.isNotEmpty())
                    EXPECT_TRUE (qztest::writeSnapshot (modal, answers.endPictureName));
                ok->triggerClick();
            }
        }
    }

    // Program n of the library against bytes of the instrument's.
    static bool sameProgram (const x40893_data::LibraryData& lib, int n, const void* bytes)
    {
        return std::memcmp (lib.getProgram (n).binary, bytes, 1024) == 0;
    }

    static int favouriteOf (const juce::MemoryBlock& global, int k)
    {
        const auto* b = static_cast<const uint8_t*> (global.getData());
        return b[28 + 2 * k] | (b[29 + 2 * k] << 8);
    }

    // The library holds exactly what the instrument holds (its state as read).
    static void expectSameAsInstrument (const x40893_data::LibraryData& lib, const juce::var& state)
    {
        for (int n = 0; n < 500; ++n)
            ASSERT_TRUE (sameProgram (lib, n, SocketInstrument::bytesOf (state["programs"][n]).getData())) << "program " << n;

        const auto global = SocketInstrument::bytesOf (state["global"]);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ (favouriteOf (global, k), lib.favorites.programNumbers[k / 8][k % 8]) << "favourite " << k;

        for (int n = 0; n < 6; ++n)
        {
            EXPECT_EQ (SocketInstrument::bytesOf (state["scales"][n]), juce::MemoryBlock (lib.getTuneScale (n).binary, 384)) << "scale " << n;
            EXPECT_EQ (SocketInstrument::bytesOf (state["octaves"][n]), juce::MemoryBlock (lib.getTuneOct (n).binary, 36)) << "octave " << n;
        }
    }

    // The user units that the instrument holds (its state as read): module code -> slot -> record.
    static juce::MemoryBlock unitRecordAt (const juce::var& units, int module, int n)
    {
        return SocketInstrument::bytesOf (units[juce::Identifier (juce::String (module))][juce::Identifier (juce::String (n))]);
    }

    // The lists and the instrument agree slot by slot: every row the lists show on the
    // instrument names the unit in the instrument slot it gives, and no row still to be written
    // stands there already. Gives the first disagreement, or an empty text.
    static juce::String listsAgainstInstrument (const juce::var& units)
    {
        juce::String problem;
        auto check = [&] (int module, const auto& slots, int count)
        {
            for (int p = 0; p < count && problem.isEmpty(); ++p)
            {
                const auto& slot = slots[(size_t) p];
                const auto where = juce::String (module) + "/" + juce::String (p) + ": ";
                if (slot.state == UserUnitSlotState::Loaded && unitRecordAt (units, module, p) == slot.record)
                    problem = where + "said to be still to write, but the instrument holds it there";
                if (slot.state != UserUnitSlotState::OnDevice)
                    continue;
                const auto held = unitRecordAt (units, module, slot.slotIndex);
                if (held.getSize() < 32 || std::memcmp (held.getData(), slot.header.bytes.data(), 32) != 0)
                    problem = where + "\"" + slot.header.getName() + "\" said to be in slot " + juce::String (slot.slotIndex)
                            + ", which holds " + (held.getSize() < 32 ? juce::String ("nothing") : juce::String (static_cast<const char*> (held.getData()) + 18));
            }
        };
        check (4, userData().userOscData, 16);
        check (1, userData().userModFXData, 16);
        check (2, userData().userDelFXData, 8);
        check (3, userData().userRevFXData, 8);
        return problem;
    }

    // A new oscillator unit, as a package would give it.
    static juce::MemoryBlock newOscillatorRecord()
    {
        juce::MemoryBlock record (1024 + 4 + 40, false);
        auto* bytes = static_cast<uint8_t*> (record.getData());
        for (size_t i = 0; i < record.getSize(); ++i)
            bytes[i] = (uint8_t) (i * 5 + 1);
        bytes[0] = 4;
        bytes[1] = 1;
        bytes[1024] = 40, bytes[1025] = bytes[1026] = bytes[1027] = 0;
        return record;
    }

    // One undoable edit, so that "the undo history as it was" is not simply empty.
    static void editSomething()
    {
        undo().beginNewTransaction ("Rename");
        ASSERT_TRUE (undo().perform (new x40893_action::SetProgramNameAction (0, "Before")));
    }

    std::unique_ptr<SocketInstrument> instrument;
    CountingRunner* runner = nullptr;   // the manager owns it
};
} // namespace

TEST_F (MidiEndToEndTest, AtStartUpTheLibraryAndTheUserDataAreReceivedOnce)
{
    ASSERT_NO_FATAL_FAILURE (start ({ "--units" }, false));
    x40893_application::applyMidiPortPreferences();
    ASSERT_TRUE (midi::MidiDeviceManager::getInstance()->isAutoScan());
    ASSERT_TRUE (PreferencesData::getInstance()->getBool ("AutoReceive", true));

    x40893_application::ApplicationStartupProcess startup;
    x40893_application::startDeviceSearch();
    ASSERT_TRUE (pumpUntil ([&] { return startup.isDone() && ! midiDeviceScanning
                                         && ! ui::ModalDialogState::getInstance()->isModalDialogOpen(); }, 60000));

    const auto state = instrument->readState();
    EXPECT_EQ (SocketInstrument::countOf (state, "1C"), 500);   // program requests
    EXPECT_EQ (SocketInstrument::countOf (state, "0E"), 1);     // global data (favourites)
    EXPECT_EQ (SocketInstrument::countOf (state, "14"), 6);     // user scales
    EXPECT_EQ (SocketInstrument::countOf (state, "15"), 6);     // user octaves
    EXPECT_EQ (SocketInstrument::countOf (state, "19"), 48);    // user-unit slots
    expectSameAsInstrument (library(), state);

    // What a newcomer then sees is what an instrument in use holds: every program named in
    // letters, each name its own, its voice, waves, engine and tuning within their ranges (a
    // value out of range would show clamped).
    std::set<juce::String> names;
    for (int n = 0; n < 500; ++n)
    {
        const auto& program = library().getProgram (n);
        const auto name = program.getProgramName().trimEnd();
        ASSERT_TRUE (name.length() >= 3 && name.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ")) << n << ": " << name;
        names.insert (name);
        for (auto [index, maximum] : { std::pair { 3, 4 }, { 4, 2 }, { 10, 2 }, { 16, 2 }, { 30, 139 } })
        {
            ParameterDescriptor field;
            ASSERT_TRUE (findParameterDescriptor (program.binary, { 1, (short) index }, field));
            EXPECT_LE (readParameterValue (program.binary, 1, field), maximum) << n << ": " << field.name;
        }
    }
    EXPECT_EQ (names.size(), 500u);

    // The units that the instrument holds, each at its own slot; every other slot empty.
    const auto units = state["units"];
    auto expectSlot = [&] (const x40893_data::UserUnitSlotData& slot, int module, int n)
    {
        const auto record = units[juce::Identifier (juce::String (module))][juce::Identifier (juce::String (n))];
        if (record.isVoid())
        {
            EXPECT_EQ (slot.state, UserUnitSlotState::Empty) << module << "/" << n;
            return;
        }
        EXPECT_EQ (slot.state, UserUnitSlotState::OnDevice) << module << "/" << n;
        EXPECT_EQ (slot.slotIndex, n);
        EXPECT_EQ (0, std::memcmp (slot.header.bytes.data(), SocketInstrument::bytesOf (record).getData(), 32));
    };
    for (int n = 0; n < 16; ++n)
    {
        expectSlot (userData().userOscData[(size_t) n], 4, n);
        expectSlot (userData().userModFXData[(size_t) n], 1, n);
    }
    for (int n = 0; n < 8; ++n)
    {
        expectSlot (userData().userDelFXData[(size_t) n], 2, n);
        expectSlot (userData().userRevFXData[(size_t) n], 3, n);
    }
    EXPECT_EQ (history(), "Receive Library, Receive UserData");
}

TEST_F (MidiEndToEndTest, ReceiveAllThenSaveAsGivesAFileOfExactlyTheInstrumentsData)
{
    ASSERT_NO_FATAL_FAILURE (start());
    editSomething();
    const x40893_data::LibraryData before (library());

    ASSERT_TRUE (invoke (midiReceiveLibrary));
    const auto state = instrument->readState();
    expectSameAsInstrument (library(), state);
    EXPECT_EQ (undo().getUndoDescription(), "Receive Library");

    const auto file = configHome.getFolder().getChildFile ("received.pvlnqzlib");
    chooser.answer (file);
    ASSERT_TRUE (invoke (fileSaveAs));
    ASSERT_TRUE (file.existsAsFile());

    auto fromFile = std::make_unique<x40893_data::LibraryData>();
    x40893_file::LibraryFileReader reader (fromFile.get());
    ASSERT_EQ (0, reader.read (file));
    expectSameAsInstrument (*fromFile, state);

    // One undo step puts the previous library back, the edit before it still there.
    ASSERT_TRUE (undo().undo());
    for (int n = 0; n < 500; ++n)
        ASSERT_TRUE (sameProgram (library(), n, before.getProgram (n).binary)) << "program " << n;
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ (0, std::memcmp (library().getTuneScale (n).binary, before.getTuneScale (n).binary, 384));
    EXPECT_EQ (library().favorites.programNumbers[1][7], before.favorites.programNumbers[1][7]);
    EXPECT_EQ (undo().getUndoDescription(), "Rename");
}

TEST_F (MidiEndToEndTest, WriteAllSendsAnOpenedLibraryAndTheInstrumentThenHoldsWhatTheFileHolds)
{
    ASSERT_NO_FATAL_FAILURE (start());

    // A library unlike the instrument's, in a file.
    auto written = std::make_unique<x40893_data::LibraryData>();
    for (int n = 0; n < 500; n += 7)
        written->getProgram (n).setProgramName (("File " + juce::String (n)).toRawUTF8());
    for (int k = 0; k < 16; ++k)
        written->favorites.programNumbers[k / 8][k % 8] = 499 - 3 * k;
    written->getTuneScale (4).binary[3 * 60 + 2] = 0x55;
    written->getTuneScale (4).updateHash();
    written->getTuneOct (1).binary[3 * 5 + 1] = 0x21;
    written->getTuneOct (1).updateHash();
    const auto file = configHome.getFolder().getChildFile ("to write.pvlnqzlib");
    x40893_file::LibraryFileWriter writer (written.get());
    ASSERT_EQ (0, writer.write (file));

    chooser.answer (file);
    ASSERT_TRUE (invoke (fileOpen));
    ASSERT_TRUE (sameProgram (library(), 7, written->getProgram (7).binary));

    setWarning (false);
    DialogAnswers answers;
    ASSERT_TRUE (invoke (midiWriteLibrary, answers));
    EXPECT_TRUE (answers.confirmations.isEmpty());
    EXPECT_EQ (answers.progressDialogs, 1);
    EXPECT_EQ (answers.failuresAcknowledged, 0);

    const auto state = instrument->readState();
    expectSameAsInstrument (*written, state);
    EXPECT_FALSE (undo().canUndo()) << "a write changes nothing in the library";
}

TEST_F (MidiEndToEndTest, SelectedProgramsAreReceivedIntoTheirPlacesAndWrittenFromThem)
{
    ASSERT_NO_FATAL_FAILURE (start());
    setWarning (false);
    const x40893_data::LibraryData before (library());
    ui::SelectedProgramStatus::getInstance()->setSelectedPrograms ({ 7, 3 });

    ASSERT_TRUE (invoke (midiReceiveProgram));
    for (int n = 0; n < 500; ++n)
    {
        const bool selected = n == 3 || n == 7;
        ASSERT_TRUE (sameProgram (library(), n, selected ? instrument->heldProgram (n) : before.getProgram (n).binary)) << n;
    }
    EXPECT_EQ (history(), "Receive Selected Programs");
    auto state = instrument->readState();
    EXPECT_EQ (SocketInstrument::countOf (state, "1C"), 2);

    ASSERT_TRUE (undo().undo());
    EXPECT_TRUE (sameProgram (library(), 3, before.getProgram (3).binary));
    EXPECT_TRUE (sameProgram (library(), 7, before.getProgram (7).binary));

    // Written back from the library: exactly those two change on the instrument.
    library().getProgram (3).setProgramName ("Three");
    library().getProgram (7).setProgramName ("Seven");
    ASSERT_TRUE (invoke (midiWriteProgram));
    state = instrument->readState();
    for (int n = 0; n < 500; ++n)
    {
        const auto bytes = SocketInstrument::bytesOf (state["programs"][n]);
        if (n == 3 || n == 7)
            EXPECT_TRUE (sameProgram (library(), n, bytes.getData())) << n;
        else
            ASSERT_EQ (0, std::memcmp (bytes.getData(), instrument->heldProgram (n), 1024)) << n;
    }
}

TEST_F (MidiEndToEndTest, TheTuningOfTheCurrentSlotIsReceivedWrittenAndSentAsTheCurrentOne)
{
    ASSERT_NO_FATAL_FAILURE (start());
    setWarning (false);
    const x40893_data::LibraryData before (library());

    struct Case { int slot; bool octave; int index; const char* transaction; };
    for (const auto& c : { Case { 8, false, 2, "Receive Tune Scale" }, Case { 0, true, 0, "Receive Tune Oct" } })
    {
        SCOPED_TRACE (c.slot);
        currentTuningSlot = (std::uint8_t) c.slot;
        ASSERT_TRUE (invoke (midiReceiveTuning));
        EXPECT_EQ (undo().getUndoDescription(), c.transaction);

        for (int n = 0; n < 6; ++n)
        {
            const bool scaleReceived = ! c.octave && n == c.index, octaveReceived = c.octave && n == c.index;
            EXPECT_EQ (0, std::memcmp (library().getTuneScale (n).binary,
                                       scaleReceived ? instrument->heldScale (n) : before.getTuneScale (n).binary, 384)) << n;
            EXPECT_EQ (0, std::memcmp (library().getTuneOct (n).binary,
                                       octaveReceived ? instrument->heldOctave (n) : before.getTuneOct (n).binary, 36)) << n;
        }

        ASSERT_TRUE (undo().undo());
        EXPECT_EQ (0, std::memcmp (library().getTuneScale (c.index).binary, before.getTuneScale (c.index).binary, 384));
        EXPECT_EQ (0, std::memcmp (library().getTuneOct (c.index).binary, before.getTuneOct (c.index).binary, 36));
    }

    // Written from the library into the slot's place on the instrument, then sent as its current tuning.
    currentTuningSlot = 8;
    library().getTuneScale (2).binary[3 * 61 + 1] = 0x33;
    library().getTuneScale (2).updateHash();
    ASSERT_TRUE (invoke (midiWriteTuning));
    auto state = instrument->readState();
    EXPECT_EQ (SocketInstrument::bytesOf (state["scales"][2]), juce::MemoryBlock (library().getTuneScale (2).binary, 384));
    EXPECT_EQ (SocketInstrument::bytesOf (state["scales"][1]), juce::MemoryBlock (instrument->heldScale (1), 384));

    ASSERT_TRUE (invoke (midiTransCurrentTuning));
    const juce::MemoryBlock expected (library().getTuneScale (2).binary, 384);
    ASSERT_TRUE (pumpUntil ([&] { return SocketInstrument::bytesOf (instrument->readState()["currentScale"]) == expected; }));

    currentTuningSlot = 5;
    ASSERT_TRUE (invoke (midiTransCurrentTuning));
    const juce::MemoryBlock expectedOctave (library().getTuneOct (5).binary, 36);
    ASSERT_TRUE (pumpUntil ([&] { return SocketInstrument::bytesOf (instrument->readState()["currentOctave"]) == expectedOctave; }));
    EXPECT_FALSE (undo().canUndo());
}

TEST_F (MidiEndToEndTest, UserDataAreReceivedAndTheListsWrittenBackWhichEmptiesTheUndoHistory)
{
    ASSERT_NO_FATAL_FAILURE (start ({ "--units" }));
    setWarning (false);

    ASSERT_TRUE (invoke (midiReceiveUserData));
    EXPECT_EQ (history(), "Receive UserData");
    auto& oscillators = userData().userOscData;
    ASSERT_EQ (oscillators[2].state, UserUnitSlotState::OnDevice);
    ASSERT_EQ (oscillators[9].state, UserUnitSlotState::OnDevice);
    ASSERT_EQ (userData().userRevFXData[3].state, UserUnitSlotState::OnDevice);

    // The lists as the user left them: oscillators 2 and 9 swapped, a new unit in slot 5, the
    // reverb cleared.
    std::swap (oscillators[2], oscillators[9]);
    const auto record = newOscillatorRecord();
    oscillators[5] = x40893_data::UserOscData (record);
    userData().userRevFXData[3].clear();
    const auto heldUnits = instrument->readState()["units"];

    ASSERT_TRUE (invoke (midiWriteUserData));
    EXPECT_FALSE (undo().canUndo());

    const auto units = instrument->readState()["units"];
    const auto recordAt = &unitRecordAt;
    EXPECT_EQ (recordAt (units, 4, 2), recordAt (heldUnits, 4, 9));
    EXPECT_EQ (recordAt (units, 4, 9), recordAt (heldUnits, 4, 2));
    EXPECT_EQ (recordAt (units, 4, 5), record);
    EXPECT_EQ (recordAt (units, 3, 3).getSize(), 0u);
    EXPECT_EQ (recordAt (units, 1, 0), recordAt (heldUnits, 1, 0));
    EXPECT_EQ (recordAt (units, 2, 7), recordAt (heldUnits, 2, 7));
    EXPECT_EQ (oscillators[5].state, UserUnitSlotState::OnDevice);
    EXPECT_EQ (oscillators[2].slotIndex, 2);
}

TEST_F (MidiEndToEndTest, WriteUserDataEmptiesTheUndoHistoryAlsoWhenTheInstrumentFallsSilent)
{
    ASSERT_NO_FATAL_FAILURE (start ({ "--silent-from", "3" }));
    setWarning (false);
    qztransfertest::SilenceSkippingClock clock (socketSilenceMs);
    x40893_midi::MidiCommunicationTask::setDefaultClock (&clock);
    editSomething();

    DialogAnswers answers;
    ASSERT_TRUE (invoke (midiWriteUserData, answers));
    EXPECT_EQ (answers.failuresAcknowledged, 1);
    EXPECT_FALSE (undo().canUndo());
    EXPECT_FALSE (undo().canRedo());
}

// Real time, with reply times that cannot run out within a test: a wait that ends without a
// reply was ended by Cancel (after the exit grace), however late a busy machine runs it.
class EndlessReplyClock final : public x40893_midi::ExchangeClock
{
public:
    juce::uint32 getMillisecondCounter() override { return juce::Time::getMillisecondCounter(); }
    void waitForMessage (midi::MidiMessageQueue& queue, int milliseconds) override { queue.waitForMessage (milliseconds); }
    int getReplyTimeout (int) override { return 3600 * 1000; }
};

// A write of the user units that ends while the instrument carries out a command whose
// acknowledgement never comes or comes broken (the slots read back show its outcome), or that
// Cancel ends, on the real clock, without waiting out the reply time: a command left unanswered is given up after
// the exit grace and its slots are marked unconfirmed, and when the instrument carries it out
// late, acknowledging it among its answers to the next write's look at those slots, that
// acknowledgement passes for no answer of the next write. Either way the lists and the instrument agree slot by slot once the next write
// has finished the user's arrangement, instead of undoing it or doing a step twice. When the
// instrument falls silent even its slots cannot be read back, and the progress window says that
// the lists may not match it.
struct UnitWriteEnd
{
    enum class Outcome { listsAgree, unconfirmed, unreadable };

    const char* what;
    const char* ackFault;
    bool cancel;                 // on the real clock; otherwise silence is skipped
    const char* function;        // of the command that went wrong
    Outcome outcome;             // of the write that ends early
};

void PrintTo (const UnitWriteEnd& e, std::ostream* os) { *os << e.what; }

class MidiUnitWriteEndsEarlyTest : public MidiEndToEndTest,
                                   public ::testing::WithParamInterface<UnitWriteEnd>
{
};

TEST_P (MidiUnitWriteEndsEarlyTest, LeavesTheListsAsTheInstrumentIsAndTheNextWriteFinishesTheJob)
{
    using Outcome = UnitWriteEnd::Outcome;
    const auto& c = GetParam();
    ASSERT_NO_FATAL_FAILURE (start ({ "--units", "--ack-fault", c.ackFault }));
    setWarning (false);
    qztransfertest::SilenceSkippingClock clock (socketSilenceMs);
    EndlessReplyClock endless;
    x40893_midi::MidiCommunicationTask::setDefaultClock (c.cancel ? static_cast<x40893_midi::ExchangeClock*> (&endless) : &clock);

    ASSERT_TRUE (invoke (midiReceiveUserData));
    const auto heldUnits = instrument->readState()["units"];
    auto& oscillators = userData().userOscData;
    ASSERT_EQ (oscillators[2].state, UserUnitSlotState::OnDevice);
    ASSERT_EQ (oscillators[9].state, UserUnitSlotState::OnDevice);
    std::swap (oscillators[2], oscillators[9]);
    const auto record = newOscillatorRecord();
    oscillators[5] = x40893_data::UserOscData (record);
    const auto listsBefore = userData().userOscData;

    DialogAnswers answers;
    answers.cancelTransfer = c.cancel;
    answers.cancelWhen = [&] { return SocketInstrument::countOf (instrument->readState(), c.function) > 0; };
    answers.pictureOfStatus = text ("CommunicationProcessWriteUserDataCanceling");
    answers.statusPictureName = "write-user-data-canceling";
    answers.endPictureName = juce::String ("write-user-data-ended-") + c.what;
    ASSERT_TRUE (invoke (midiWriteUserData, answers));
    EXPECT_EQ (answers.failuresAcknowledged, 1) << "the dialog shows why it ended";
    EXPECT_EQ (answers.cancelPressed, c.cancel);
    if (c.cancel)
    {
        EXPECT_EQ (answers.statuses.strings.getLast(), text ("MidiCommunicationCanceled"));
        EXPECT_TRUE (answers.statuses.contains (text ("CommunicationProcessWriteUserDataCanceling"))) << answers.statuses.joinIntoString (" | ");
    }

    auto state = instrument->readState();
    if (c.outcome == Outcome::listsAgree)
    {
        EXPECT_EQ (listsAgainstInstrument (state["units"]), "");
        EXPECT_NE (answers.detailAtEnd, text ("CommunicationProcessWriteUserDataUnconfirmed"));
        EXPECT_EQ (userData().unconfirmedOscSlots, 0u);
    }
    else
    {
        EXPECT_EQ (answers.detailAtEnd, text ("CommunicationProcessWriteUserDataUnconfirmed"));
        EXPECT_TRUE (userData().userOscData == listsBefore) << "nothing was confirmed";
        EXPECT_EQ (userData().unconfirmedOscSlots, (1u << 2) | (1u << 9));
        if (c.outcome == Outcome::unreadable)
            return;
        EXPECT_EQ (unitRecordAt (state["units"], 4, 2), unitRecordAt (heldUnits, 4, 2)) << "the swap is carried out later";
    }

    const int before = SocketInstrument::countOf (state, c.function);
    DialogAnswers again;
    ASSERT_TRUE (invoke (midiWriteUserData, again));
    EXPECT_EQ (again.failuresAcknowledged, 0) << again.detailAtEnd;
    state = instrument->readState();
    EXPECT_EQ (SocketInstrument::countOf (state, c.function), before) << "a step the instrument carried out was sent again";
    EXPECT_EQ (unitRecordAt (state["units"], 4, 2), unitRecordAt (heldUnits, 4, 9));
    EXPECT_EQ (unitRecordAt (state["units"], 4, 9), unitRecordAt (heldUnits, 4, 2));
    EXPECT_EQ (unitRecordAt (state["units"], 4, 5), record);
    EXPECT_EQ (listsAgainstInstrument (state["units"]), "");
    EXPECT_EQ (userData().unconfirmedOscSlots, 0u);
}

INSTANTIATE_TEST_SUITE_P (UserUnits, MidiUnitWriteEndsEarlyTest, ::testing::Values (
    UnitWriteEnd { "SwapNeverAnsweredGivenUpByCancel",          "1E:until:19", true,  "1E", UnitWriteEnd::Outcome::unconfirmed },
    UnitWriteEnd { "SwapAcknowledgementLost",                   "1E:lost",     false, "1E", UnitWriteEnd::Outcome::listsAgree },
    UnitWriteEnd { "UnitWriteAcknowledgementBroken",            "4A:broken",   false, "4A", UnitWriteEnd::Outcome::listsAgree },
    UnitWriteEnd { "InstrumentSilentFromTheSwap",               "1E:silent",   false, "1E", UnitWriteEnd::Outcome::unreadable }),
    [] (const ::testing::TestParamInfo<UnitWriteEnd>& info) { return std::string (info.param.what); });

// A swap carried out whose acknowledgement is lost while the look at the slots after it goes
// unanswered too leaves those slots unconfirmed. With the instrument back, the next write reads
// them before anything else and finishes the user's arrangement instead of swapping the units
// back; the lists then agree with the instrument, and the write after that has nothing to do.
TEST_F (MidiEndToEndTest, AWriteAfterAnUnconfirmedSwapReadsTheSlotsFirstAndFinishesTheArrangement)
{
    ASSERT_NO_FATAL_FAILURE (start ({ "--units", "--ack-fault", "1E:silent:1" }));
    setWarning (false);
    qztransfertest::SilenceSkippingClock clock (socketSilenceMs);
    x40893_midi::MidiCommunicationTask::setDefaultClock (&clock);

    ASSERT_TRUE (invoke (midiReceiveUserData));
    const auto heldUnits = instrument->readState()["units"];
    auto& oscillators = userData().userOscData;
    std::swap (oscillators[2], oscillators[9]);
    const auto record = newOscillatorRecord();
    oscillators[5] = x40893_data::UserOscData (record);

    DialogAnswers unconfirmed;
    ASSERT_TRUE (invoke (midiWriteUserData, unconfirmed));
    EXPECT_EQ (unconfirmed.failuresAcknowledged, 1);
    EXPECT_EQ (unconfirmed.detailAtEnd, text ("CommunicationProcessWriteUserDataUnconfirmed"));
    EXPECT_EQ (userData().unconfirmedOscSlots, (1u << 2) | (1u << 9));
    auto state = instrument->readState();
    ASSERT_EQ (unitRecordAt (state["units"], 4, 2), unitRecordAt (heldUnits, 4, 9)) << "the swap was carried out";

    DialogAnswers again;
    ASSERT_TRUE (invoke (midiWriteUserData, again));
    EXPECT_EQ (again.failuresAcknowledged, 0) << again.detailAtEnd;
    state = instrument->readState();
    EXPECT_EQ (SocketInstrument::countOf (state, "1E"), 1) << "the swap was sent again";
    EXPECT_EQ (unitRecordAt (state["units"], 4, 2), unitRecordAt (heldUnits, 4, 9));
    EXPECT_EQ (unitRecordAt (state["units"], 4, 9), unitRecordAt (heldUnits, 4, 2));
    EXPECT_EQ (unitRecordAt (state["units"], 4, 5), record);
    EXPECT_EQ (listsAgainstInstrument (state["units"]), "");
    for (int p : { 2, 5, 9 })
    {
        EXPECT_EQ (oscillators[(size_t) p].state, UserUnitSlotState::OnDevice) << p;
        EXPECT_EQ (oscillators[(size_t) p].slotIndex, p);
    }
    EXPECT_EQ (0, std::memcmp (oscillators[2].header.bytes.data(), unitRecordAt (heldUnits, 4, 9).getData(), 32));
    EXPECT_EQ (userData().unconfirmedOscSlots, 0u);

    ASSERT_TRUE (invoke (midiWriteUserData));
    const auto after = instrument->readState();
    for (const char* function : { "1E", "4A", "19" })
        EXPECT_EQ (SocketInstrument::countOf (after, function), SocketInstrument::countOf (state, function)) << function;
    EXPECT_EQ (juce::JSON::toString (after["units"]), juce::JSON::toString (state["units"]));
}

// A transfer that ends early, by Cancel on the real clock or because the instrument fell
// silent part-way, changes neither the library (nor the user data) nor the undo history.
struct EarlyEnd
{
    const char* what;
    int command;
    bool cancel;
    const char* paceOrSilence;   // Cancel: replies at this many bytes a second; silent: from this request on
};

void PrintTo (const EarlyEnd& e, std::ostream* os) { *os << e.what; }

class MidiReceiveEndsEarlyTest : public MidiEndToEndTest,
                                 public ::testing::WithParamInterface<EarlyEnd>
{
};

TEST_P (MidiReceiveEndsEarlyTest, LeavesTheModelAndTheUndoHistoryAsTheyWere)
{
    const auto& c = GetParam();
    // Cancel: the transfer is well under way when it comes; the real clock, so a wait that
    // ignored it would show. Silent: the first requests are answered (the identity inquiry
    // first), then nothing; the clock skips the silence.
    ASSERT_NO_FATAL_FAILURE (start ({ "--units", c.cancel ? "--rate" : "--silent-from", c.paceOrSilence }));
    qztransfertest::SilenceSkippingClock clock (socketSilenceMs);
    EndlessReplyClock endless;
    x40893_midi::MidiCommunicationTask::setDefaultClock (c.cancel ? static_cast<x40893_midi::ExchangeClock*> (&endless) : &clock);
    std::vector<int> selection (40);
    std::iota (selection.begin(), selection.end(), 100);
    ui::SelectedProgramStatus::getInstance()->setSelectedPrograms (selection);
    currentTuningSlot = 7;
    editSomething();
    const auto historyBefore = history();
    const x40893_data::LibraryData before (library());
    const x40893_data::UserData userBefore (userData());

    DialogAnswers answers;
    answers.cancelTransfer = c.cancel;
    ASSERT_TRUE (invoke (c.command, answers));

    EXPECT_EQ (answers.progressDialogs, 1);
    EXPECT_EQ (answers.cancelPressed, c.cancel);
    EXPECT_EQ (answers.failuresAcknowledged, 1) << "the dialog shows why it ended";
    EXPECT_EQ (history(), historyBefore);
    EXPECT_FALSE (undo().canRedo());
    for (int n = 0; n < 500; ++n)
        ASSERT_TRUE (sameProgram (library(), n, before.getProgram (n).binary)) << n;
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ (0, std::memcmp (library().getTuneScale (n).binary, before.getTuneScale (n).binary, 384)) << n;
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ (userData().userOscData[(size_t) n].state, userBefore.userOscData[(size_t) n].state) << n;
    EXPECT_EQ (userData().userRevFXData[3].state, userBefore.userRevFXData[3].state);
}

INSTANTIATE_TEST_SUITE_P (Receives, MidiReceiveEndsEarlyTest, ::testing::Values (
    EarlyEnd { "LibraryCancelled",          midiReceiveLibrary,  true,  "3125" },
    EarlyEnd { "SelectedProgramsCancelled", midiReceiveProgram,  true,  "3125" },
    EarlyEnd { "UserDataCancelled",         midiReceiveUserData, true,  "300" },
    EarlyEnd { "LibrarySilent",             midiReceiveLibrary,  false, "4" },
    EarlyEnd { "SelectedProgramsSilent",    midiReceiveProgram,  false, "4" },
    EarlyEnd { "TuningSilent",              midiReceiveTuning,   false, "2" },
    EarlyEnd { "UserDataSilent",            midiReceiveUserData, false, "4" }),
    [] (const ::testing::TestParamInfo<EarlyEnd>& info) { return std::string (info.param.what); });

TEST_F (MidiEndToEndTest, WritesAreConfirmedFirstWhileTheWarningIsOn)
{
    ASSERT_NO_FATAL_FAILURE (start ({ "--units" }));
    ASSERT_TRUE (warning());

    // Cancel: no transfer starts, nothing reaches the instrument, the history stays.
    editSomething();
    struct Case { int command; const char* kind; const char* titleKey; };
    const Case cases[] = {
        { midiWriteLibrary,       "write: ",    "WriteWarningDialogTitle" },
        { midiWriteProgram,       "write: ",    "WriteWarningDialogTitle" },
        { midiWriteTuning,        "write: ",    "WriteWarningDialogTitle" },
        { midiTransCurrentTuning, "write: ",    "WriteWarningDialogTitle" },
        { midiWriteUserData,      "userData: ", "WriteUserDataWarningDialogTitle" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.command);
        DialogAnswers answers;
        answers.confirm = DialogAnswers::Confirm::cancel;
        ASSERT_TRUE (invoke (c.command, answers));
        EXPECT_EQ (answers.confirmations.joinIntoString ("|"), c.kind + text (c.titleKey));
        EXPECT_EQ (answers.progressDialogs, 0);
        EXPECT_TRUE (warning());
    }
    pump();
    auto state = instrument->readState();
    EXPECT_EQ (state["counts"].getDynamicObject()->getProperties().size(), 0) << "something reached the instrument";
    EXPECT_EQ (history(), "Rename");

    // OK: the write goes on, and the warning stays on.
    {
        DialogAnswers answers;
        answers.snapshotName = "write-confirmation";
        ASSERT_TRUE (invoke (midiWriteTuning, answers));
        EXPECT_EQ (answers.confirmations.size(), 1);
        EXPECT_EQ (answers.progressDialogs, 1);
        EXPECT_TRUE (warning());
    }

    // OK with "do not confirm" ticked: this write goes on, and later ones of both kinds start without a question.
    {
        DialogAnswers answers;
        answers.confirm = DialogAnswers::Confirm::okAndStopAsking;
        answers.snapshotName = "write-user-data-confirmation";
        ASSERT_TRUE (invoke (midiWriteUserData, answers));
        EXPECT_EQ (answers.confirmations.size(), 1);
        EXPECT_EQ (answers.progressDialogs, 1);
        EXPECT_FALSE (warning());
        EXPECT_FALSE (undo().canUndo());
    }
    for (int command : { (int) midiWriteProgram, (int) midiWriteUserData })
    {
        DialogAnswers answers;
        ASSERT_TRUE (invoke (command, answers));
        EXPECT_TRUE (answers.confirmations.isEmpty());
        EXPECT_EQ (answers.progressDialogs, 1);
    }
    state = instrument->readState();
    EXPECT_EQ (SocketInstrument::countOf (state, "44"), 1);   // the tuning
    EXPECT_EQ (SocketInstrument::countOf (state, "4C"), 1);   // program 0, selected from the start
}

TEST_F (MidiEndToEndTest, ReceiveUserEnvironmentDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE (start());
    editSomething();
    const x40893_data::LibraryData before (library());

    DialogAnswers answers;
    ASSERT_TRUE (invoke (midiReceiveUserEnv, answers));
    pump();

    EXPECT_EQ (answers.progressDialogs, 0);
    EXPECT_EQ (history(), "Rename");
    EXPECT_TRUE (sameProgram (library(), 1, before.getProgram (1).binary));
    EXPECT_EQ (instrument->readState()["counts"].getDynamicObject()->getProperties().size(), 0);
}
