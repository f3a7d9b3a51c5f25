/*
 * Stores the modulation-effect slot selection and notifies observers asynchronously, with
 * back-to-back sets merged into one callback.
 */
#include "ui/SelectedUserModFXStatus.h"

namespace ui
{
void SelectedUserModFXStatus::setSelectedSlots (const std::vector<int>& rows)
{
    // Handing back the stored vector skips the copy; observers are still told.
    if (&rows != &selectedSlots)
        selectedSlots = rows;
    triggerAsyncUpdate();
}

void SelectedUserModFXStatus::handleAsyncUpdate()
{
    callListeners ([] (SelectedUserModFXStatusObserver& o) { o.selectedUserModFXStatusChanged(); });
}
} // namespace ui
