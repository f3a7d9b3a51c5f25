/*
 * Stores the user-oscillator slot selection and notifies observers asynchronously, with
 * back-to-back sets merged into one callback.
 */
#include "ui/SelectedUserOscStatus.h"

namespace ui
{
void SelectedUserOscStatus::setSelectedSlots (const std::vector<int>& rows)
{
    // Handing back the stored vector skips the copy; observers are still told.
    if (&rows != &selectedSlots)
        selectedSlots = rows;
    triggerAsyncUpdate();
}

void SelectedUserOscStatus::handleAsyncUpdate()
{
    callListeners ([] (SelectedUserOscStatusObserver& o) { o.selectedUserOscStatusChanged(); });
}
} // namespace ui
