#pragma once

#include "data/actions/UserUnitSlotAction.h"

namespace x40893_action
{
// Empties one user delay-effect slot; positions above 7 are refused.
class ClearUserDelFXDataAction : public UserUnitSlotAction<x40893_data::UserDelFXData>
{
public:
    explicit ClearUserDelFXDataAction (int position);

protected:
    x40893_data::UserDelFXData* findSlot() override;

private:
    JUCE_DECLARE_NON_COPYABLE (ClearUserDelFXDataAction)
};
} // namespace x40893_action
