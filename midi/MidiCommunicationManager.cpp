#include "midi/MidiCommunicationManager.h"

namespace x40893_midi
{
// Until the background senders are in place, accepted values are only recorded.
MidiCommunicationManager::MidiCommunicationManager()
    : transmitter (std::make_unique<RecordingTransmitter>())
{
}

MidiCommunicationManager::~MidiCommunicationManager() = default;

void MidiCommunicationManager::transmitCurrentProgram (const x40893_data::ProgramData& program)
{
    if (! transmissionDisabled)
        transmitter->transmitCurrentProgram (program);
}

void MidiCommunicationManager::transmitCurrentTuneScale (const x40893_data::TuneScaleData& scale)
{
    if (! transmissionDisabled)
        transmitter->transmitCurrentTuneScale (scale);
}

void MidiCommunicationManager::transmitCurrentTuneOct (const x40893_data::TuneOctData& octave)
{
    if (! transmissionDisabled)
        transmitter->transmitCurrentTuneOct (octave);
}
} // namespace x40893_midi
