#pragma once

#include "data/userunits/UserData.h"
#include "midi/exchanges/UserUnitTask.h"

#include <array>
#include <cstdint>

namespace x40893_midi
{
// One of the four user-unit modules as the transfers see it: its slot type, its module number
// on the instrument, how many slots it has, where the model keeps them and their unconfirmed
// marks, and the check that reports a bad slot number.
template <typename SlotDataType, int moduleNumber, int slotCount,
          std::array<SlotDataType, slotCount + 1> x40893_data::UserData::*slotsOfModel,
          std::uint32_t x40893_data::UserData::*unconfirmedOfModel,
          int (*checkSlotIndex) (int)>
struct UserUnitModule
{
    using SlotData = SlotDataType;

    static constexpr int module = moduleNumber;
    static constexpr int numSlots = slotCount;

    static std::array<SlotData, slotCount + 1>& slots (x40893_data::UserData& userData) { return userData.*slotsOfModel; }
    static std::uint32_t& unconfirmed (x40893_data::UserData& userData) { return userData.*unconfirmedOfModel; }
    static int checkIndex (int index) { return checkSlotIndex (index); }
};

using UserOscModule = UserUnitModule<x40893_data::UserOscData, UserUnitTask::oscillator,
                                     x40893_data::UserData::numOscSlots, &x40893_data::UserData::userOscData,
                                     &x40893_data::UserData::unconfirmedOscSlots, &x40893_data::UserData::checkOscIndex>;
using UserModFXModule = UserUnitModule<x40893_data::UserModFXData, UserUnitTask::modulationFx,
                                       x40893_data::UserData::numModFXSlots, &x40893_data::UserData::userModFXData,
                                       &x40893_data::UserData::unconfirmedModFXSlots, &x40893_data::UserData::checkModFXIndex>;
using UserDelFXModule = UserUnitModule<x40893_data::UserDelFXData, UserUnitTask::delayFx,
                                       x40893_data::UserData::numDelFXSlots, &x40893_data::UserData::userDelFXData,
                                       &x40893_data::UserData::unconfirmedDelFXSlots, &x40893_data::UserData::checkDelFXIndex>;
using UserRevFXModule = UserUnitModule<x40893_data::UserRevFXData, UserUnitTask::reverbFx,
                                       x40893_data::UserData::numRevFXSlots, &x40893_data::UserData::userRevFXData,
                                       &x40893_data::UserData::unconfirmedRevFXSlots, &x40893_data::UserData::checkRevFXIndex>;
} // namespace x40893_midi
