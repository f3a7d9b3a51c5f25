#include "data/DataChangeBroadcaster.h"
#include "data/ApplicationUndoManager.h"

namespace data
{

DataChangeBroadcaster::DataChangeBroadcaster()
{
    application::ApplicationUndoManager::getInstance()->addChangeListener (this);
}

DataChangeBroadcaster::~DataChangeBroadcaster()
{
    // The undo manager may already be gone at shut-down (it can be registered for deletion
    // after us); only a living one still holds our registration.
    if (application::ApplicationUndoManager::hasInstance())
        application::ApplicationUndoManager::getInstance()->removeChangeListener (this);

    cancelPendingUpdate();
}

void DataChangeBroadcaster::handleAsyncUpdate()
{
    callListeners ([] (DataChangeObserver& observer) { observer.dataChanged(); });
}

void DataChangeBroadcaster::changeListenerCallback (juce::ChangeBroadcaster*)
{
    triggerAsyncUpdate();
}

} // namespace data
