#pragma once

#include "data/actions/UserUnitSlotAction.h"

namespace x40893_action
{
// Stores a whole user oscillator slot at one position; positions above 15 are refused.
class SetUserOscDataAction : public UserUnitSlotAction<x40893_data::UserOscData>
{
public:
    SetUserOscDataAction (int position, const x40893_data::UserOscData& slotToStore);

protected:
    x40893_data::UserOscData* findSlot() override;

private:
    JUCE_DECLARE_NON_COPYABLE (SetUserOscDataAction)
};
} // namespace x40893_action
