/*
 * Stores the path and schedules one asynchronous notification per change. Setting the same path
 * again notifies nobody.
 */
#include "base/LastSavedFileStatus.h"

namespace application
{
void LastSavedFileStatus::setLastSavedFile (const juce::String& path)
{
    if (path == lastSavedFile)
        return;

    lastSavedFile = path;
    triggerAsyncUpdate();
}

void LastSavedFileStatus::handleAsyncUpdate()
{
    callListeners ([this] (LastSavedFileStatusListener& l) { l.lastSavedFileStatusChanged (lastSavedFile); });
}
} // namespace application
