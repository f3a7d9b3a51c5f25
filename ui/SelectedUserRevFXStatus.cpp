/*
 * Stores the reverb-effect slot selection and notifies observers asynchronously, with back-to-back
 * sets merged into one callback.
 */
#include "ui/SelectedUserRevFXStatus.h"

namespace ui
{
void SelectedUserRevFXStatus::setSelectedSlots (const std::vector<int>& rows)
{
    // Handing back the stored vector skips the copy; observers are still told.
    if (&rows != &selectedSlots)
        selectedSlots = rows;
    triggerAsyncUpdate();
}

void SelectedUserRevFXStatus::handleAsyncUpdate()
{
    callListeners ([] (SelectedUserRevFXStatusObserver& o) { o.selectedUserRevFXStatusChanged(); });
}
} // namespace ui
