/*
 * Declares the reverb effect slot type, which adds nothing to the shared slot data but keeps
 * reverb slots apart from the other kinds.
 */
#pragma once

#include "data/userunits/UserUnitSlotData.h"

namespace x40893_data
{
// One user reverb effect slot.
class UserRevFXData : public UserUnitSlotData
{
public:
    using UserUnitSlotData::UserUnitSlotData;

    UserRevFXData() = default;
    UserRevFXData (const UserRevFXData&) = default;
    UserRevFXData& operator= (const UserRevFXData&) = default;
    ~UserRevFXData() override = default;
};
} // namespace x40893_data
