#pragma once

namespace midi { class MidiCommunicationProcess; }

// The MIDI menu's commands (ids 26 to 32 and 38 to 40).
namespace x40893_menu
{
// Dispatches a MIDI command id to its handler; false for an id that is not one, or whose
// handler is not in place.
bool performMidiCommand (int commandId);

// One transfer under the progress dialog with background sending switched off around it:
// 0 when it succeeded, 1 when it failed or was cancelled (the dialog has shown why).
int executeTransfer (midi::MidiCommunicationProcess& process);

// 26: the whole library from the instrument, committed as one undo step "Receive Library".
bool receiveLibrary();
// 39: what the instrument's user-unit slots hold, committed as one undo step "Receive UserData".
bool receiveUserData();
} // namespace x40893_menu
