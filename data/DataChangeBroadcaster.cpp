#include "data/DataChangeBroadcaster.h"
#include "data/actions/ApplicationUndoManager.h"

namespace data
{

namespace
{
    // Runs while the bases are built, before juce::DeletedAtShutdown registers us: an undo
    // manager created here is registered first, so it is deleted after us at shut-down and
    // is still there when we unregister from it.
    ListenerHolder<DataChangeObserver> emptyListenersAfterUndoManager()
    {
        application::ApplicationUndoManager::getInstance();
        return {};
    }
}

DataChangeBroadcaster::DataChangeBroadcaster()
    : ListenerHolder<DataChangeObserver> (emptyListenersAfterUndoManager())
{
    application::ApplicationUndoManager::getInstance()->addChangeListener (this);
}

DataChangeBroadcaster::~DataChangeBroadcaster()
{
    // Only a test that deletes the undo manager on its own can leave us without one here.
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
