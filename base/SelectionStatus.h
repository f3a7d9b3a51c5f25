#pragma once

#include "base/ListenerHolder.h"
#include "base/Singleton.h"

#include <juce_events/juce_events.h>

#include <vector>

// The shape every selection status shares: a singleton that its one writer changes and whose
// observers hear of it asynchronously, once for a burst of changes. Status is the named class,
// notify the one callback of its observer interface. Message thread only.
template <typename Status, typename Observer, void (Observer::*notify)()>
class SelectionStatus : public ListenerHolder<Observer>,
                        public Singleton<Status>,
                        public juce::AsyncUpdater,
                        public juce::DeletedAtShutdown
{
public:
    ~SelectionStatus() override { cancelPendingUpdate(); }

    void handleAsyncUpdate() override
    {
        this->callListeners ([] (Observer& observer) { (observer.*notify)(); });
    }

protected:
    SelectionStatus() = default;

    // Replaces a selection (nothing is copied when rows is that selection itself; empty means
    // nothing selected) and notifies asynchronously.
    void replaceSelection (std::vector<int>& selection, const std::vector<int>& rows)
    {
        if (&rows != &selection)
            selection = rows;
        triggerAsyncUpdate();
    }
};

// The selected slots of one user-unit list, starting as slot 0.
template <typename Status, typename Observer, void (Observer::*notify)()>
class SlotSelectionStatus : public SelectionStatus<Status, Observer, notify>
{
public:
    const std::vector<int>& getSelectedSlots() const noexcept { return selectedSlots; }

    // Replaces the selection (empty means nothing selected) and notifies asynchronously.
    void setSelectedSlots (const std::vector<int>& rows) { this->replaceSelection (selectedSlots, rows); }

    std::vector<int> selectedSlots { 0 };
};
