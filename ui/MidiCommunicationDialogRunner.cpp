#include "ui/MidiCommunicationDialogRunner.h"

#include "ui/MidiCommunicationDialog.h"
#include "ui/ModalDialogState.h"

namespace ui
{
int MidiCommunicationDialogRunner::runWithProgress (midi::MidiCommunicationProcess& process)
{
    bool wasAlreadyOpen = false;
    Singleton<ModalDialogState>::getInstance()->enterModal (wasAlreadyOpen);

    const int result = midi::MidiCommunicationDialog::runModally (process);

    // The dialog's modal loop may have outlived the state object (a shut-down meanwhile).
    Singleton<ModalDialogState>::getInstance()->leaveModal (wasAlreadyOpen);
    return result;
}
} // namespace ui
