#pragma once

#include "base/ListenerHolder.h"
#include "base/Singleton.h"

#include <juce_events/juce_events.h>

#include <vector>

namespace ui
{
class SelectedUserOscStatusObserver
{
public:
    virtual ~SelectedUserOscStatusObserver() = default;
    virtual void selectedUserOscStatusChanged() = 0;
};

// The user-oscillator list's selected slots, read by the commands. Starts as slot 0. Message thread only.
class SelectedUserOscStatus : public ListenerHolder<SelectedUserOscStatusObserver>,
                              public Singleton<SelectedUserOscStatus>,
                              public juce::AsyncUpdater,
                              public juce::DeletedAtShutdown
{
public:
    SelectedUserOscStatus() = default;
    ~SelectedUserOscStatus() override { cancelPendingUpdate(); }

    const std::vector<int>& getSelectedSlots() const noexcept { return selectedSlots; }

    // Replaces the selection (empty means nothing selected) and notifies asynchronously.
    void setSelectedSlots (const std::vector<int>& rows);

    void handleAsyncUpdate() override;

    std::vector<int> selectedSlots { 0 };
};
} // namespace ui
