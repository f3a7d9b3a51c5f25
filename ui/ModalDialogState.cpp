#include "ui/ModalDialogState.h"

namespace ui
{

ModalDialogState::~ModalDialogState()
{
    cancelPendingUpdate();
}

void ModalDialogState::setModalDialogOpen (bool isOpen)
{
    modalDialogOpen = isOpen;
    triggerAsyncUpdate();
}

void ModalDialogState::enterModal (bool& wasAlreadyOpen)
{
    wasAlreadyOpen = false;

    if (modalDialogOpen)
    {
        wasAlreadyOpen = true;
        return;
    }

    setModalDialogOpen (true);
}

void ModalDialogState::leaveModal (bool wasAlreadyOpen)
{
    if (wasAlreadyOpen)
        return;

    setModalDialogOpen (false);
}

void ModalDialogState::handleAsyncUpdate()
{
    callListeners ([] (ModalDialogStateObserver& o) { o.modalDialogStateChanged(); });
}

} // namespace ui
