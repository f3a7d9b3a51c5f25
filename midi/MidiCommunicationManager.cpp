#include "midi/MidiCommunicationManager.h"

#include "midi/MidiCommunicationDialog.h"
#include "midi/MidiCommunicationProcess.h"
#include "ui/ModalDialogState.h"

namespace x40893_midi
{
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
    if (process == nullptr)
        return 1;

    stopBackgroundSenders();

    auto* modalState = Singleton<ui::ModalDialogState>::getInstance();
    modalState->modalDialogOpen = true;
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
        transmitter->transmitCurrentProgram (program);
    else
        programSender.handOver (program);
}

void MidiCommunicationManager::transmitCurrentTuneScale (const x40893_data::TuneScaleData& scale)
{
    if (transmissionDisabled)
        return;

    if (transmitter != nullptr)
        transmitter->transmitCurrentTuneScale (scale);
    else
        tuneScaleSender.handOver (scale);
}

void MidiCommunicationManager::transmitCurrentTuneOct (const x40893_data::TuneOctData& octave)
{
    if (transmissionDisabled)
        return;

    if (transmitter != nullptr)
        transmitter->transmitCurrentTuneOct (octave);
    else
        tuneOctSender.handOver (octave);
}
} // namespace x40893_midi
