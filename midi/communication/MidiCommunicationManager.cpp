#include "midi/communication/MidiCommunicationManager.h"

#include "midi/communication/MidiCommunicationProcess.h"
#include "midi/communication/MidiCommunicationThread.h"
#include "midi/device/MidiDeviceManager.h"

namespace x40893_midi
{
namespace
{
    // A background send first finds an instrument that went away again, as a transfer does.
    void reopenLostPorts()
    {
        if (midi::MidiDeviceManager::hasInstance())
            midi::MidiDeviceManager::getInstance()->reopenLostPorts();
    }
}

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

    // A transfer the progress window gave up on uses the port layer and the model, which go
    // after the manager.
    midi::MidiCommunicationThread::releaseEndedRuns (true);
}

void MidiCommunicationManager::stopBackgroundSenders()
{
    programSender.stop();
    tuneScaleSender.stop();
    tuneOctSender.stop();
}

int MidiCommunicationManager::execute (midi::MidiCommunicationProcess* process)
{
    foundNoInstrument = false;

    jassert (process != nullptr);
    if (process == nullptr)
        return 1;

    // Without a way to show the transfer it is not started at all.
    if (runner == nullptr)
        return 1;

    stopBackgroundSenders();
    midi::MidiCommunicationThread::releaseEndedRuns (false);

    const int result = runner->runWithProgress (*process) == 0 ? 0 : 1;
    foundNoInstrument = result != 0 && process->foundNoInstrument();
    return result;
}

template <typename Value, typename Sender>
void MidiCommunicationManager::deliver (const Value& value, Sender& sender,
                                        void (CurrentValueTransmitter::*record) (const Value&))
{
    if (busy)
        return;

    if (transmitter != nullptr)
    {
        ((*transmitter).*record) (value);
    }
    else
    {
        reopenLostPorts();
        sender.handOver (value);
    }
}

void MidiCommunicationManager::transmitCurrentProgram (const x40893_data::ProgramData& program)
{
    deliver (program, programSender, &CurrentValueTransmitter::transmitCurrentProgram);
}

void MidiCommunicationManager::transmitCurrentTuneScale (const x40893_data::TuneScaleData& scale)
{
    deliver (scale, tuneScaleSender, &CurrentValueTransmitter::transmitCurrentTuneScale);
}

void MidiCommunicationManager::transmitCurrentTuneOct (const x40893_data::TuneOctData& octave)
{
    deliver (octave, tuneOctSender, &CurrentValueTransmitter::transmitCurrentTuneOct);
}
} // namespace x40893_midi
