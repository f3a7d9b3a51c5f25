#pragma once

#include "data/actions/UserUnitSlotAction.h"

namespace x40893_action
{
// Empties one user modulation-effect slot; positions above 15 are refused.
class ClearUserModFXDataAction : public UserUnitSlotAction<x40893_data::UserModFXData>
{
public:
    explicit ClearUserModFXDataAction (int position);

protected:
    x40893_data::UserModFXData* findSlot() override;

private:
    JUCE_DECLARE_NON_COPYABLE (ClearUserModFXDataAction)
};
} // namespace x40893_action
