/*
 * Declares the oscillator slot type, which adds nothing to the shared slot data but keeps
 * oscillator slots apart from other kinds.
 */
#pragma once

#include "data/userunits/UserUnitSlotData.h"

namespace x40893_data
{
// One user oscillator slot.
class UserOscData : public UserUnitSlotData
{
public:
    using UserUnitSlotData::UserUnitSlotData;

    UserOscData() = default;
    UserOscData (const UserOscData&) = default;
    UserOscData& operator= (const UserOscData&) = default;
    ~UserOscData() override = default;
};
} // namespace x40893_data
