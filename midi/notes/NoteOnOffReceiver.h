#pragma once

#include "midi/device/MidiDeviceManagerListener.h"
#include "midi/notes/MidiNoteReceiveTask.h"

namespace x40893_midi
{

// The note receiver of the tuning page: listens to the device manager's port layer. When the
// ports close, the notes still held are released (their note-offs can no longer arrive) and the
// receiver joins the port layer again, so that it hears the ports that open next.
class NoteOnOffReceiver : public MidiNoteReceiveTask,
                          private midi::MidiDeviceManagerListener
{
public:
    NoteOnOffReceiver();
    ~NoteOnOffReceiver() override;

    CQRVMidi* getMidi() const noexcept { return midi; }

private:
    void midiPortsClosed() override;

    JUCE_DECLARE_NON_COPYABLE (NoteOnOffReceiver)
};

} // namespace x40893_midi
