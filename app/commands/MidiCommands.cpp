#include "app/commands/MidiCommands.h"

#include "data/ApplicationUndoManager.h"
#include "data/DataChangeBroadcaster.h"
#include "data/LibraryData.h"
#include "data/SetLibraryDataAction.h"
#include "data/SetUserDataAction.h"
#include "data/UserData.h"
#include "midi/MidiCommunicationManager.h"
#include "midi/ReceiveLibraryProcess.h"
#include "midi/ReceiveUserDataProcess.h"
#include "ui/CommandIds.h"

#include <memory>

namespace x40893_menu
{
bool performMidiCommand (int commandId)
{
    using namespace ui::commands;

    switch (commandId)
    {
        case midiReceiveLibrary:  return receiveLibrary();
        case midiReceiveUserData: return receiveUserData();

        // Not built yet: the other transfers and the write confirmations plug in here. Until
        // then they do nothing.
        case midiWriteLibrary:
        case midiReceiveProgram:
        case midiWriteProgram:
        case midiReceiveTuning:
        case midiWriteTuning:
        case midiTransCurrentTuning:
        case midiReceiveUserEnv:
        case midiWriteUserData:
        default:
            return false;
    }
}

int executeTransfer (midi::MidiCommunicationProcess& process)
{
    auto* manager = Singleton<x40893_midi::MidiCommunicationManager>::getInstance();

    // Nothing handed to the background senders meanwhile is sent later.
    manager->transmissionDisabled = true;
    const int result = manager->execute (&process);
    manager->transmissionDisabled = false;

    return result;
}

namespace
{
// A receive: the process fills a fresh target (so a failure part-way leaves the model as it
// was), and only a successful run is committed, as one named undo transaction.
template <typename Target, typename Process, typename Action>
bool receiveAndCommit (const char* transactionName, bool notifyDataChange)
{
    auto received = std::make_unique<Target>();

    int result = 1;
    {
        Process process (received.get());
        result = executeTransfer (process);
    }

    if (result == 0)
    {
        auto* undo = Singleton<application::ApplicationUndoManager>::getInstance();
        undo->beginNewTransaction (transactionName);
        undo->perform (new Action (*received));

        if (notifyDataChange)
            Singleton<data::DataChangeBroadcaster>::getInstance()->triggerAsyncUpdate();
    }

    return true;
}
} // namespace

bool receiveLibrary()
{
    return receiveAndCommit<x40893_data::LibraryData, x40893_midi::ReceiveLibraryProcess, x40893_action::SetLibraryDataAction> (
        "Receive Library", true);
}

bool receiveUserData()
{
    return receiveAndCommit<x40893_data::UserData, x40893_midi::ReceiveUserDataProcess, x40893_action::SetUserDataAction> (
        "Receive UserData", false);
}
} // namespace x40893_menu
