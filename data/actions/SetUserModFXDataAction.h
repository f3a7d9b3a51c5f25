#pragma once

#include "data/actions/UserUnitSlotAction.h"

namespace x40893_action
{
// Stores a whole user modulation-effect slot at one position; positions above 15 are refused.
class SetUserModFXDataAction : public UserUnitSlotAction<x40893_data::UserModFXData>
{
public:
    SetUserModFXDataAction (int position, const x40893_data::UserModFXData& slotToStore);

protected:
    x40893_data::UserModFXData* findSlot() override;

private:
    JUCE_DECLARE_NON_COPYABLE (SetUserModFXDataAction)
};
} // namespace x40893_action
