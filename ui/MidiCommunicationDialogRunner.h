#pragma once

#include "midi/communication/MidiCommunicationRunner.h"

namespace ui
{
// Runs a transfer under the modal progress dialog, inside the modal bracket of ModalDialogState:
// the flag is set for the length of the dialog, and cleared afterwards only when no other modal
// dialog was open before.
class MidiCommunicationDialogRunner : public x40893_midi::MidiCommunicationRunner
{
public:
    int runWithProgress (midi::MidiCommunicationProcess& process) override;
};
} // namespace ui
