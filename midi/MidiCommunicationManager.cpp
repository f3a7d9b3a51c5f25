/*
 * Routes exchanges with the instrument. execute stops the three background senders, marks the
 * shared modal-dialog state open, runs the process modally and then marks the state closed again.
 * Each transmit call is dropped while transmissionDisabled is set. Otherwise it goes straight to
 * an installed transmitter, or first asks the device manager to reopen lost ports and then hands
 * the value to its sender.
 */
#include "midi/MidiCommunicationManager.h"

#include "midi/MidiCommunicationDialog.h"
#include "midi/MidiCommunicationProcess.h"
#include "midi/MidiDeviceManager.h"
#include "ui/ModalDialogState.h"

namespace x40893_midi
{
namespace
{
    // A background send first finds an instrument that went away again, as a transfer does.
    void reopenLostPorts()
    {
        // Skipped when no device manager instance exists.
        if (midi::MidiDeviceManager::hasInstance())
            midi::MidiDeviceManager::getInstance()->reopenLostPorts();
    }
}

MidiCommunicationManager::MidiCommunicationManager() = default;

MidiCommunicationManager::~MidiCommunicationManager()
{
    tuneOctSender.stop();
    tuneScaleSender.stop();
    programSender.stop();
}

void MidiCommunicationManager::stopBackgroundSenders()
{
    programSender.stop();
    tuneScaleSender.stop();
    tuneOctSender.stop();
}

int MidiCommunicationManager::execute (midi::MidiCommunicationProcess* process)
{
    jassert (process != nullptr);
    // A null process counts as a failure, 1, without touching the senders or the dialog state.
    if (process == nullptr)
        return 1;

    // Stopping first means no background send overlaps the modal transfer.
    stopBackgroundSenders();

    auto* modalState = Singleton<ui::ModalDialogState>::getInstance();
    modalState->modalDialogOpen = true;
    // triggerAsyncUpdate makes the state's update run later on the message thread rather than
    // inside this call.
    modalState->triggerAsyncUpdate();

    const int result = midi::MidiCommunicationDialog::runModally (*process);

    modalState = Singleton<ui::ModalDialogState>::getInstance();
    modalState->modalDialogOpen = false;
    modalState->triggerAsyncUpdate();

    return result;
}

void MidiCommunicationManager::transmitCurrentProgram (const x40893_data::ProgramData& program)
{
    if (transmissionDisabled)
        return;

    if (transmitter != nullptr)
    {
        transmitter->transmitCurrentProgram (program);
    }
    else
    {
        reopenLostPorts();
        programSender.handOver (program);
    }
}

void MidiCommunicationManager::transmitCurrentTuneScale (const x40893_data::TuneScaleData& scale)
{
    if (transmissionDisabled)
        return;

    if (transmitter != nullptr)
    {
        transmitter->transmitCurrentTuneScale (scale);
    }
    else
    {
        reopenLostPorts();
        tuneScaleSender.handOver (scale);
    }
}

void MidiCommunicationManager::transmitCurrentTuneOct (const x40893_data::TuneOctData& octave)
{
    if (transmissionDisabled)
        return;

    if (transmitter != nullptr)
    {
        transmitter->transmitCurrentTuneOct (octave);
    }
    else
    {
        reopenLostPorts();
        tuneOctSender.handOver (octave);
    }
}
} // namespace x40893_midi
