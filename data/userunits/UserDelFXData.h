/*
 * Declares the delay effect slot type, which adds nothing to the shared slot data but keeps delay
 * slots apart from the other kinds.
 */
#pragma once

#include "data/userunits/UserUnitSlotData.h"

namespace x40893_data
{
// One user delay effect slot.
class UserDelFXData : public UserUnitSlotData
{
public:
    using UserUnitSlotData::UserUnitSlotData;

    UserDelFXData() = default;
    UserDelFXData (const UserDelFXData&) = default;
    UserDelFXData& operator= (const UserDelFXData&) = default;
    ~UserDelFXData() override = default;
};
} // namespace x40893_data
