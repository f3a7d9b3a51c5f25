#pragma once

#include "base/ListenerHolder.h"
#include "base/Singleton.h"

#include <juce_events/juce_events.h>

#include <vector>

namespace ui
{
class SelectedUserRevFXStatusObserver
{
public:
    virtual ~SelectedUserRevFXStatusObserver() = default;
    virtual void selectedUserRevFXStatusChanged() = 0;
};

// The user reverb-effect list's selected slots, read by the commands. Starts as slot 0. Message thread only.
class SelectedUserRevFXStatus : public ListenerHolder<SelectedUserRevFXStatusObserver>,
                                public Singleton<SelectedUserRevFXStatus>,
                                public juce::AsyncUpdater,
                                public juce::DeletedAtShutdown
{
public:
    SelectedUserRevFXStatus() = default;
    ~SelectedUserRevFXStatus() override { cancelPendingUpdate(); }

    const std::vector<int>& getSelectedSlots() const noexcept { return selectedSlots; }

    // Replaces the selection (empty means nothing selected) and notifies asynchronously.
    void setSelectedSlots (const std::vector<int>& rows);

    void handleAsyncUpdate() override;

    std::vector<int> selectedSlots { 0 };
};
} // namespace ui
