/*
 * Stores the program selection and tells observers later on the message loop, with repeated sets
 * merged into one callback.
 */
#include "ui/SelectedProgramStatus.h"

namespace ui
{
void SelectedProgramStatus::setSelectedPrograms (const std::vector<int>& rows)
{
    // Passing back the stored vector itself skips the copy but still notifies.
    if (&rows != &selectedPrograms)
        selectedPrograms = rows;
    triggerAsyncUpdate();
}

void SelectedProgramStatus::handleAsyncUpdate()
{
    callListeners ([] (SelectedProgramStatusObserver& o) { o.selectedProgramStatusChanged(); });
}
} // namespace ui
