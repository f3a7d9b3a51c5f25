#pragma once

#include "base/ListenerHolder.h"
#include "base/Singleton.h"

#include <juce_events/juce_events.h>

namespace application
{
// Told when the list row height and the list fonts have changed.
class PreferencesDataChangeBroadcasterObserver
{
public:
    virtual void preferencesDataChanged() = 0;
    virtual ~PreferencesDataChangeBroadcasterObserver() = default;
};

// Tells the list components, asynchronously and once for several triggers, that the list
// preferences changed. Senders call triggerAsyncUpdate() after changing them.
class PreferencesDataChangeBroadcaster : public Singleton<PreferencesDataChangeBroadcaster>,
                                         public ListenerHolder<PreferencesDataChangeBroadcasterObserver>,
                                         public juce::AsyncUpdater,
                                         public juce::DeletedAtShutdown,
                                         public juce::ChangeListener
{
public:
    PreferencesDataChangeBroadcaster() = default;
    ~PreferencesDataChangeBroadcaster() override { cancelPendingUpdate(); }

    void handleAsyncUpdate() override
    {
        callListeners ([] (PreferencesDataChangeBroadcasterObserver& o) { o.preferencesDataChanged(); });
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { triggerAsyncUpdate(); }
};
} // namespace application
