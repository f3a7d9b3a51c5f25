#pragma once

#include "base/SelectionStatus.h"

namespace ui
{
class SelectedUserDelFXStatusObserver
{
public:
    virtual ~SelectedUserDelFXStatusObserver() = default;
    virtual void selectedUserDelFXStatusChanged() = 0;
};

// The user delay-effect list's selected slots, read by the commands. Starts as slot 0. Message thread only.
class SelectedUserDelFXStatus : public SlotSelectionStatus<SelectedUserDelFXStatus, SelectedUserDelFXStatusObserver,
                                                         &SelectedUserDelFXStatusObserver::selectedUserDelFXStatusChanged>
{
};
} // namespace ui
