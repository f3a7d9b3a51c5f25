#pragma once

#include "data/actions/UserUnitSlotAction.h"

namespace x40893_action
{
// Stores a whole user reverb-effect slot at one position. Positions 8 to 15 print the reverb
// message and reach the spare slot; positions above 15 are refused.
class SetUserRevFXDataAction : public UserUnitSlotAction<x40893_data::UserRevFXData>
{
public:
    SetUserRevFXDataAction (int position, const x40893_data::UserRevFXData& slotToStore);

protected:
    x40893_data::UserRevFXData* findSlot() override;

private:
    JUCE_DECLARE_NON_COPYABLE (SetUserRevFXDataAction)
};
} // namespace x40893_action
