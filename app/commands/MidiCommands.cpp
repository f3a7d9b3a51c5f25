/*
 * Carries out the MIDI menu's commands on top of the communication manager, using the library and
 * user data held by the data center. Every transfer runs through executeTransfer. Processes are
 * built by runProcessKeeping, which ties the inputs they point at (a copy of the selection, a
 * fresh receive target) to the process's own lifetime. Receives go through receiveAndCommit: they
 * fill a fresh object and, only when the run returns 0, open one named transaction on the
 * application undo manager and perform their set actions. Writes only read the model.
 */
#include "app/commands/MidiCommands.h"

#include "data/actions/ApplicationUndoManager.h"
#include "data/tuning/CurrentTuneOctData.h"
#include "data/tuning/CurrentTuneScaleData.h"
#include "data/DataCenter.h"
#include "data/DataChangeBroadcaster.h"
#include "data/SelectedProgramStatus.h"
#include "data/actions/SetLibraryDataAction.h"
#include "data/actions/SetProgramDataAction.h"
#include "data/actions/SetTuneOctDataAction.h"
#include "data/actions/SetTuneScaleDataAction.h"
#include "data/actions/SetUserDataAction.h"
#include "data/tuning/TuningGlobals.h"
#include "data/userunits/UserData.h"
#include "midi/communication/MidiCommunicationManager.h"
#include "midi/processes/ReceiveLibraryProcess.h"
#include "midi/processes/ReceiveSelectedProgramProcess.h"
#include "midi/processes/ReceiveTuneOctProcess.h"
#include "midi/processes/ReceiveTuneScaleProcess.h"
#include "midi/processes/ReceiveUserDataProcess.h"
#include "midi/processes/TransmitTuneOctProcess.h"
#include "midi/processes/TransmitTuneScaleProcess.h"
#include "midi/processes/WriteLibraryProcess.h"
#include "midi/processes/WriteSelectedProgramProcess.h"
#include "midi/processes/WriteUserDataProcess.h"
#include "ui/CommandIds.h"
#include "ui/dialogs/WriteConfirmation.h"

#include <memory>
#include <vector>

namespace x40893_menu
{
bool performMidiCommand (int commandId)
{
    using namespace ui::commands;

    switch (commandId)
    {
        case midiReceiveLibrary:     return receiveLibrary();
        case midiWriteLibrary:       return writeLibrary();
        case midiReceiveProgram:     return receiveSelectedPrograms();
        case midiWriteProgram:       return writeSelectedPrograms();
        case midiReceiveTuning:      return receiveTuning();
        case midiWriteTuning:        return writeTuning();
        case midiTransCurrentTuning: return transmitCurrentTuning();
        // The command counts as handled although it starts no transfer.
        case midiReceiveUserEnv:     return true;   // has nothing to do
        case midiReceiveUserData:    return receiveUserData();
        case midiWriteUserData:      return writeUserData();
        default:                     return false;
    }
}

int executeTransfer (midi::MidiCommunicationProcess& process)
{
    auto* manager = Singleton<x40893_midi::MidiCommunicationManager>::getInstance();

    // The flag is raised only for the length of the synchronous execute call, and the result is
    // passed back unchanged.
    manager->busy = true;
    const int result = manager->execute (&process);
    manager->busy = false;

    return result;
}

namespace
{
x40893_data::LibraryData& library()
{
    return Singleton<x40893_data::DataCenter>::getInstance()->library;
}

application::ApplicationUndoManager& undoManager()
{
    return *Singleton<application::ApplicationUndoManager>::getInstance();
}

void notifyDataChange()
{
    Singleton<data::DataChangeBroadcaster>::getInstance()->triggerAsyncUpdate();
}

// The program list's selection as it is now, in selection order: the transfer works on this
// copy whatever happens to the selection meanwhile.
std::vector<int> copySelectedPrograms()
{
    return Singleton<ui::SelectedProgramStatus>::getInstance()->getSelectedPrograms();
}

// What a process reads or fills besides the model, kept for as long as the process lives.
using KeptWithProcess = std::vector<std::shared_ptr<const void>>;

// Runs a process built from the arguments; 0 on success. The process is shared, and keeps `kept`
// alive: a run the progress window gave up on (a quit) may end after this returns.
template <typename Process, typename... Args>
int runProcessKeeping (KeptWithProcess kept, Args&&... args)
{
    // The deleter owns `kept`, so the kept objects are released only when the process itself is
    // deleted, never before it.
    const std::shared_ptr<Process> process (new Process (std::forward<Args> (args)...),
                                            [kept = std::move (kept)] (Process* p) { delete p; });
    return executeTransfer (*process);
}

template <typename Process, typename... Args>
int runProcess (Args&&... args)
{
    return runProcessKeeping<Process> ({}, std::forward<Args> (args)...);
}

// A receive into a fresh target (so a failure part-way leaves the model as it was), committed
// only after a successful run as one undo transaction whose actions `commit` performs.
template <typename Target, typename Process, typename Commit, typename... Args>
bool receiveAndCommit (const char* transactionName, Commit commit, KeptWithProcess kept, Args&&... args)
{
    // The received object is passed to the process as its last argument, after the caller's
    // arguments. Keeping it in `kept` makes it live as long as the process does.
    const auto received = std::make_shared<Target>();
    kept.push_back (received);

    if (runProcessKeeping<Process> (std::move (kept), std::forward<Args> (args)..., received.get()) == 0)
    {
        // This is reached only when the run returns 0. On any other result the received object is
        // dropped unused. In both cases the caller gets true, meaning only that the command was
        // handled.
        undoManager().beginNewTransaction (transactionName);
        commit (*received);
    }

    return true;
}

// The tuning page's slot: 0 to 5 user octave 1 to 6, 6 to 11 user scale 1 to 6.
bool slotIsOctave()       { return currentTuningSlot <= 5; }
// Example: slot 3 is user octave 4, with index 3; slot 8 is user scale 3, with index 8 - 6 = 2.
int slotOctaveIndex()     { return currentTuningSlot; }
int slotScaleIndex()      { return currentTuningSlot - 6; }
} // namespace

bool receiveLibrary()
{
    return receiveAndCommit<x40893_data::LibraryData, x40893_midi::ReceiveLibraryProcess> ("Receive Library",
        [] (const x40893_data::LibraryData& received)
        {
            // The whole library is replaced by one action, so a single undo step brings back the
            // library as it was before.
            undoManager().perform (new x40893_action::SetLibraryDataAction (received));
            notifyDataChange();
        }, {});
}

bool writeLibrary()
{
    if (ui::confirmWriteToDevice())
        runProcess<x40893_midi::WriteLibraryProcess> (&library());
    return true;
}

bool receiveSelectedPrograms()
{
    // The numbers are copied before the transfer starts. The process reads this copy, and the
    // commit later walks the same copy, so the programs received are exactly the ones set.
    const auto numbers = std::make_shared<const std::vector<int>> (copySelectedPrograms());

    return receiveAndCommit<x40893_data::LibraryData, x40893_midi::ReceiveSelectedProgramProcess> ("Receive Selected Programs",
        [&numbers] (const x40893_data::LibraryData& received)
        {
            // There is one action per program, all inside the same transaction. Example: with
            // programs 3 and 7 selected, only those two take their data from the received library.
            // With an empty selection the transaction performs nothing.
            for (const int n : *numbers)
                undoManager().perform (new x40893_action::SetProgramDataAction (n, received.getProgram (n)));
            notifyDataChange();
        }, { numbers }, numbers.get());
}

bool writeSelectedPrograms()
{
    if (! ui::confirmWriteToDevice())
        return true;

    const auto numbers = std::make_shared<const std::vector<int>> (copySelectedPrograms());
    // The numbers are kept with the process because the process only holds a pointer to them.
    runProcessKeeping<x40893_midi::WriteSelectedProgramProcess> ({ numbers }, numbers.get(), &library());
    return true;
}

bool receiveTuning()
{
    if (slotIsOctave())
    {
        // The index is taken before the transfer and captured by value, so the commit goes to the
        // same user octave even if the page's slot changes meanwhile.
        const int octave = slotOctaveIndex();
        return receiveAndCommit<x40893_data::TuneOctData, x40893_midi::ReceiveTuneOctProcess> ("Receive Tune Oct",
            [octave] (const x40893_data::TuneOctData& received)
            {
                undoManager().perform (new x40893_action::SetTuneOctDataAction (octave, received));
            }, {}, octave);
    }

    const int scale = slotScaleIndex();
    return receiveAndCommit<x40893_data::TuneScaleData, x40893_midi::ReceiveTuneScaleProcess> ("Receive Tune Scale",
        [scale] (const x40893_data::TuneScaleData& received)
        {
            undoManager().perform (new x40893_action::SetTuneScaleDataAction (scale, received));
        }, {}, scale);
}

bool writeTuning()
{
    if (! ui::confirmWriteToDevice())
        return true;

    // Both the index and a pointer into the library's own tuning data are passed, so the process
    // reads the live model rather than a copy.
    if (slotIsOctave())
        runProcess<x40893_midi::TransmitTuneOctProcess> (slotOctaveIndex(), &library().getTuneOct (slotOctaveIndex()));
    else
        runProcess<x40893_midi::TransmitTuneScaleProcess> (slotScaleIndex(), &library().getTuneScale (slotScaleIndex()));
    return true;
}

bool transmitCurrentTuning()
{
    if (! ui::confirmWriteToDevice())
        return true;

    // These results are discarded; the two calls are made only for whatever getInstance itself
    // does, before the transmit.
    Singleton<x40893_data::CurrentTuneOctData>::getInstance();
    Singleton<x40893_data::CurrentTuneScaleData>::getInstance();

    // This goes straight to the manager without executeTransfer, so no progress dialog is shown
    // and no busy flag is set.
    auto* manager = Singleton<x40893_midi::MidiCommunicationManager>::getInstance();
    if (slotIsOctave())
        manager->transmitCurrentTuneOct (library().getTuneOct (slotOctaveIndex()));
    else
        manager->transmitCurrentTuneScale (library().getTuneScale (slotScaleIndex()));
    return true;
}

bool receiveUserData()
{
    return receiveAndCommit<x40893_data::UserData, x40893_midi::ReceiveUserDataProcess> ("Receive UserData",
        [] (const x40893_data::UserData& received)
        {
            undoManager().perform (new x40893_action::SetUserDataAction (received));
        }, {});
}

bool writeUserData()
{
    if (! ui::confirmUserDataWrite())
        return true;

    // The history is cleared whatever the transfer returned.
    runProcess<x40893_midi::WriteUserDataProcess> (&Singleton<x40893_data::DataCenter>::getInstance()->userData);

    // The write has changed the live slots (where each unit now stands) outside the undo
    // history, so no recorded step would undo to a state that matches the instrument.
    undoManager().clearUndoHistory();
    return true;
}
} // namespace x40893_menu
