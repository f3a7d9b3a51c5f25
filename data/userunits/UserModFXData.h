/*
 * Declares the modulation effect slot type, which adds nothing to the shared slot data but keeps
 * modulation slots apart from other kinds.
 */
#pragma once

#include "data/userunits/UserUnitSlotData.h"

namespace x40893_data
{
// One user modulation effect slot.
class UserModFXData : public UserUnitSlotData
{
public:
    using UserUnitSlotData::UserUnitSlotData;

    UserModFXData() = default;
    UserModFXData (const UserModFXData&) = default;
    UserModFXData& operator= (const UserModFXData&) = default;
    ~UserModFXData() override = default;
};
} // namespace x40893_data
