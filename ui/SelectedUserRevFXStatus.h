#pragma once

#include "base/SelectionStatus.h"

namespace ui
{
class SelectedUserRevFXStatusObserver
{
public:
    virtual ~SelectedUserRevFXStatusObserver() = default;
    virtual void selectedUserRevFXStatusChanged() = 0;
};

// The user reverb-effect list's selected slots, read by the commands. Starts as slot 0. Message thread only.
class SelectedUserRevFXStatus : public SlotSelectionStatus<SelectedUserRevFXStatus, SelectedUserRevFXStatusObserver,
                                                         &SelectedUserRevFXStatusObserver::selectedUserRevFXStatusChanged>
{
};
} // namespace ui
