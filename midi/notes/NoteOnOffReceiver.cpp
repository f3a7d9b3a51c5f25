/*
 * Binds a note receiver to the device manager's port layer; as a manager listener, it releases
 * held notes and joins the port layer again whenever the ports close.
 */
#include "midi/notes/NoteOnOffReceiver.h"

#include "midi/device/MidiDeviceManager.h"

namespace x40893_midi
{

NoteOnOffReceiver::NoteOnOffReceiver()
    : MidiNoteReceiveTask (&midi::MidiDeviceManager::getInstance()->getMidi())
{
    midi::MidiDeviceManager::getInstance()->addListener (this);
}

NoteOnOffReceiver::~NoteOnOffReceiver()
{
    // The device manager may have gone first at shut-down.
    if (midi::MidiDeviceManager::hasInstance())
        midi::MidiDeviceManager::getInstance()->removeListener (this);
}

void NoteOnOffReceiver::midiPortsClosed()
{
    releaseAllNotes();
    listenAgain();
}

} // namespace x40893_midi
