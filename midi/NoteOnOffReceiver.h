#pragma once

#include "midi/MidiNoteReceiveTask.h"

namespace x40893_midi
{

// The note receiver of the tuning page: listens to the device manager's port layer.
class NoteOnOffReceiver : public MidiNoteReceiveTask
{
public:
    NoteOnOffReceiver();
    ~NoteOnOffReceiver() override = default;

    CQRVMidi* getMidi() const noexcept { return midi; }

private:
    JUCE_DECLARE_NON_COPYABLE (NoteOnOffReceiver)
};

} // namespace x40893_midi
