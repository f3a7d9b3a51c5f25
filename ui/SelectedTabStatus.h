#pragma once

#include "base/ListenerHolder.h"
#include "base/Singleton.h"

#include <juce_events/juce_events.h>

namespace ui
{
class SelectedTabStatusObserver
{
public:
    virtual ~SelectedTabStatusObserver() = default;
    virtual void selectedTabStatusChanged() = 0;
};

// The main window's current page. Message thread only.
class SelectedTabStatus : public ListenerHolder<SelectedTabStatusObserver>,
                          public Singleton<SelectedTabStatus>,
                          public juce::AsyncUpdater,
                          public juce::DeletedAtShutdown
{
public:
    SelectedTabStatus() = default;
    ~SelectedTabStatus() override { cancelPendingUpdate(); }

    // Stores the page and notifies asynchronously.
    void setSelectedTab (int index, const juce::String& name);

    void handleAsyncUpdate() override;

    int tabIndex = 0;
    juce::String tabName;
};
} // namespace ui
