/*
 * Stores the delay-effect slot selection and notifies observers asynchronously, with back-to-back
 * sets merged into one callback.
 */
#include "ui/SelectedUserDelFXStatus.h"

namespace ui
{
void SelectedUserDelFXStatus::setSelectedSlots (const std::vector<int>& rows)
{
    // Handing back the stored vector skips the copy; observers are still told.
    if (&rows != &selectedSlots)
        selectedSlots = rows;
    triggerAsyncUpdate();
}

void SelectedUserDelFXStatus::handleAsyncUpdate()
{
    callListeners ([] (SelectedUserDelFXStatusObserver& o) { o.selectedUserDelFXStatusChanged(); });
}
} // namespace ui
