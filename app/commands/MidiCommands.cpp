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

bool receiveLibrary()
{
    // A fresh target, so that a failure part-way leaves the model as it was.
    auto received = std::make_unique<x40893_data::LibraryData>();

    int result = 1;
    {
        x40893_midi::ReceiveLibraryProcess process (received.get());
        result = executeTransfer (process);
    }

    if (result == 0)
    {
        auto* undo = Singleton<application::ApplicationUndoManager>::getInstance();
        undo->beginNewTransaction ("Receive Library");
        undo->perform (new x40893_action::SetLibraryDataAction (*received));
        Singleton<data::DataChangeBroadcaster>::getInstance()->triggerAsyncUpdate();
    }

    return true;
}

bool receiveUserData()
{
    auto received = std::make_unique<x40893_data::UserData>();

    int result = 1;
    {
        x40893_midi::ReceiveUserDataProcess process (received.get());
        result = executeTransfer (process);
    }

    if (result == 0)
    {
        auto* undo = Singleton<application::ApplicationUndoManager>::getInstance();
        undo->beginNewTransaction ("Receive UserData");
        undo->perform (new x40893_action::SetUserDataAction (*received));
    }

    return true;
}
} // namespace x40893_menu
