#include "midi/MidiCommunicationManager.h"

#include "midi/MidiCommunicationProcess.h"

namespace x40893_midi
{
MidiCommunicationManager::MidiCommunicationManager()
{
    CurrentValueTransmitter::connect (this);
}

MidiCommunicationManager::~MidiCommunicationManager()
{
    CurrentValueTransmitter::disconnect (this);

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

    // Without a way to show the transfer it is not started at all.
    if (runner == nullptr)
        return 1;

    stopBackgroundSenders();

    return runner->runWithProgress (*process) == 0 ? 0 : 1;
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
