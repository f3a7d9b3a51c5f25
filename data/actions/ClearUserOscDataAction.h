#pragma once

#include "data/actions/UserUnitSlotAction.h"

namespace x40893_action
{
// Empties one user oscillator slot; positions above 15 are refused.
class ClearUserOscDataAction : public UserUnitSlotAction<x40893_data::UserOscData>
{
public:
    explicit ClearUserOscDataAction (int position);

protected:
    x40893_data::UserOscData* findSlot() override;

private:
    JUCE_DECLARE_NON_COPYABLE (ClearUserOscDataAction)
};
} // namespace x40893_action
