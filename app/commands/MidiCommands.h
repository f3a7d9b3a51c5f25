#pragma once

namespace midi { class MidiCommunicationProcess; }

// The MIDI menu's commands (ids 26 to 32 and 38 to 40).
namespace x40893_menu
{
// Dispatches a MIDI command id to its handler; false for an id that is not one.
bool performMidiCommand (int commandId);

// One transfer under the progress dialog with the communication manager busy around it (the
// background senders take nothing meanwhile): 0 when it succeeded, 1 when it failed or was
// cancelled (the dialog has shown why).
int executeTransfer (midi::MidiCommunicationProcess& process);

// Receives are committed only after a whole successful transfer, each as one named undo step;
// a failed or cancelled one leaves the model and the undo history as they were. Writes ask
// first while "WarnBeforeWriting" is on, and change nothing in the model.

// 26: the whole library, "Receive Library".
bool receiveLibrary();
// 27: the whole library to the instrument.
bool writeLibrary();
// 28: the selected programs into the same places, "Receive Selected Programs".
bool receiveSelectedPrograms();
// 29: the selected programs to the instrument.
bool writeSelectedPrograms();
// 30: the user octave or scale of the tuning page's slot, "Receive Tune Oct" / "Receive Tune Scale".
bool receiveTuning();
// 31: the user octave or scale of the tuning page's slot to the instrument.
bool writeTuning();
// 32: the user octave or scale of the tuning page's slot as the instrument's current tuning,
// through the background sender (no progress dialog).
bool transmitCurrentTuning();
// 39: what the instrument's user-unit slots hold, "Receive UserData".
bool receiveUserData();
// 40: the user-unit lists to the instrument; the undo history is emptied after every run.
bool writeUserData();
} // namespace x40893_menu
