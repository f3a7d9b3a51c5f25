/*
 * Records the current page's index and name, then tells observers once on the message loop.
 */
#include "ui/SelectedTabStatus.h"

namespace ui
{
void SelectedTabStatus::setSelectedTab (int index, const juce::String& name)
{
    tabIndex = index;
    tabName = name;
    triggerAsyncUpdate();
}

void SelectedTabStatus::handleAsyncUpdate()
{
    callListeners ([] (SelectedTabStatusObserver& o) { o.selectedTabStatusChanged(); });
}
} // namespace ui
