#pragma once

#include "base/ListenerHolder.h"
#include "base/Singleton.h"

#include <juce_events/juce_events.h>

#include <vector>

namespace ui
{
class SelectedUserDelFXStatusObserver
{
public:
    virtual ~SelectedUserDelFXStatusObserver() = default;
    virtual void selectedUserDelFXStatusChanged() = 0;
};

// The user delay-effect list's selected slots, read by the commands. Starts as slot 0. Message thread only.
class SelectedUserDelFXStatus : public ListenerHolder<SelectedUserDelFXStatusObserver>,
                                public Singleton<SelectedUserDelFXStatus>,
                                public juce::AsyncUpdater,
                                public juce::DeletedAtShutdown
{
public:
    SelectedUserDelFXStatus() = default;
    ~SelectedUserDelFXStatus() override { cancelPendingUpdate(); }

    const std::vector<int>& getSelectedSlots() const noexcept { return selectedSlots; }

    // Replaces the selection (empty means nothing selected) and notifies asynchronously.
    void setSelectedSlots (const std::vector<int>& rows);

    void handleAsyncUpdate() override;

    std::vector<int> selectedSlots { 0 };
};
} // namespace ui
