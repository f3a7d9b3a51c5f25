#pragma once

#include "base/ListenerHolder.h"
#include "data/PresetDataChangeBroadcasterObserver.h"
#include "base/Singleton.h"
#include <juce_events/juce_events.h>

namespace data
{

// Tells every PresetDataChangeBroadcasterObserver, in registration order on the message
// thread, that the installed presets were rebuilt; whoever rebuilt them calls triggerAsyncUpdate().
class PresetDataChangeBroadcaster : public Singleton<PresetDataChangeBroadcaster>,
                                    public ListenerHolder<PresetDataChangeBroadcasterObserver>,
                                    public juce::AsyncUpdater,
                                    public juce::DeletedAtShutdown
{
public:
    PresetDataChangeBroadcaster() = default;
    ~PresetDataChangeBroadcaster() override { cancelPendingUpdate(); }

    void handleAsyncUpdate() override
    {
        callListeners ([] (PresetDataChangeBroadcasterObserver& observer) { observer.presetDataChanged(); });
    }

    JUCE_DECLARE_NON_COPYABLE (PresetDataChangeBroadcaster)
};

} // namespace data
