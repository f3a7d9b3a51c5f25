/*
 * Binds the tuning page's note receiver to the device manager singleton's port layer.
 */
#include "midi/NoteOnOffReceiver.h"

#include "midi/MidiDeviceManager.h"

namespace x40893_midi
{

NoteOnOffReceiver::NoteOnOffReceiver()
    : MidiNoteReceiveTask (&midi::MidiDeviceManager::getInstance()->getMidi())
{
}

} // namespace x40893_midi
