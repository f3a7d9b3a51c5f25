#pragma once

#include "base/SelectionStatus.h"

namespace ui
{
class SelectedUserModFXStatusObserver
{
public:
    virtual ~SelectedUserModFXStatusObserver() = default;
    virtual void selectedUserModFXStatusChanged() = 0;
};

// The user modulation-effect list's selected slots, read by the commands. Starts as slot 0. Message thread only.
class SelectedUserModFXStatus : public SlotSelectionStatus<SelectedUserModFXStatus, SelectedUserModFXStatusObserver,
                                                         &SelectedUserModFXStatusObserver::selectedUserModFXStatusChanged>
{
};
} // namespace ui
