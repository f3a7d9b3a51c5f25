#pragma once

#include "data/DataChangeObserver.h"
#include "base/ListenerHolder.h"
#include "base/Singleton.h"
#include <juce_events/juce_events.h>

namespace data
{

// Tells every DataChangeObserver, in registration order on the message thread, that the model
// changed. Follows the undo manager's change messages; callers that change the model directly
// call triggerAsyncUpdate(). Several triggers before the pass collapse into one.
class DataChangeBroadcaster : public Singleton<DataChangeBroadcaster>,
                              public ListenerHolder<DataChangeObserver>,
                              public juce::AsyncUpdater,
                              public juce::DeletedAtShutdown,
                              public juce::ChangeListener
{
public:
    DataChangeBroadcaster();
    ~DataChangeBroadcaster() override;

    void handleAsyncUpdate() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    JUCE_DECLARE_NON_COPYABLE (DataChangeBroadcaster)
};

} // namespace data
