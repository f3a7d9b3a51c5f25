#pragma once

#include "base/SelectionStatus.h"

namespace ui
{
class SelectedUserOscStatusObserver
{
public:
    virtual ~SelectedUserOscStatusObserver() = default;
    virtual void selectedUserOscStatusChanged() = 0;
};

// The user-oscillator list's selected slots, read by the commands. Starts as slot 0. Message thread only.
class SelectedUserOscStatus : public SlotSelectionStatus<SelectedUserOscStatus, SelectedUserOscStatusObserver,
                                                         &SelectedUserOscStatusObserver::selectedUserOscStatusChanged>
{
};
} // namespace ui
