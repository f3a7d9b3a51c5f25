#pragma once

#include "data/actions/UserUnitSlotAction.h"

namespace x40893_action
{
// Empties one user reverb-effect slot; positions above 7 are refused.
class ClearUserRevFXDataAction : public UserUnitSlotAction<x40893_data::UserRevFXData>
{
public:
    explicit ClearUserRevFXDataAction (int position);

protected:
    x40893_data::UserRevFXData* findSlot() override;

private:
    JUCE_DECLARE_NON_COPYABLE (ClearUserRevFXDataAction)
};
} // namespace x40893_action
