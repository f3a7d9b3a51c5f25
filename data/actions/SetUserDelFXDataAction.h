#pragma once

#include "data/actions/UserUnitSlotAction.h"

namespace x40893_action
{
// Stores a whole user delay-effect slot at one position. Positions 8 to 15 print the delay
// message and reach the spare slot; positions above 15 are refused.
class SetUserDelFXDataAction : public UserUnitSlotAction<x40893_data::UserDelFXData>
{
public:
    SetUserDelFXDataAction (int position, const x40893_data::UserDelFXData& slotToStore);

protected:
    x40893_data::UserDelFXData* findSlot() override;

private:
    JUCE_DECLARE_NON_COPYABLE (SetUserDelFXDataAction)
};
} // namespace x40893_action
