/*
 * Bundles, as compile-time parameters, everything the four user-unit lists differ in, so shared
 * list code can be written once as a template over a family. Each family struct fixes the slot
 * type, the store action, the selection type, the module number, the slot count, a member pointer
 * to its slot array in the user data and a slot index check, and adds a list name.
 */
#pragma once

#include "data/actions/SetUserDelFXDataAction.h"
#include "data/actions/SetUserModFXDataAction.h"
#include "data/actions/SetUserOscDataAction.h"
#include "data/actions/SetUserRevFXDataAction.h"
#include "data/userunits/UserData.h"
#include "data/userunits/UserUnitHeader.h"
#include "ui/SelectedUserDelFXStatus.h"
#include "ui/SelectedUserModFXStatus.h"
#include "ui/SelectedUserOscStatus.h"
#include "ui/SelectedUserRevFXStatus.h"

#include <array>

namespace x40893_ui
{
// Everything in which the four user-unit lists differ: the slot kind and where the model keeps
// it, the action that stores one, the published selection, the module number of the unit
// header and the list's component name.
template <typename SlotType, typename SetActionType, typename SelectionType, int moduleNumber, int slotCount,
          std::array<SlotType, slotCount + 1> x40893_data::UserData::*slotsOfModel, int (*checkSlotIndex) (int)>
struct UserUnitFamily
{
    using Slot = SlotType;
    using SetAction = SetActionType;
    using Selection = SelectionType;

    static constexpr int module = moduleNumber;
    static constexpr int numSlots = slotCount;

    // Reaches this family's array in the model through the member pointer, so templated code gets
    // the right kind without a switch; the array has one more entry than numSlots.
    static std::array<Slot, slotCount + 1>& slots (x40893_data::UserData& data) noexcept { return data.*slotsOfModel; }

    // The index itself, or the spare's after printing the kind's slot index error line.
    static int checkIndex (int index) { return checkSlotIndex (index); }
};

// The UserData member must have the type std::array<Slot, numOscSlots + 1> for this member pointer
// to match the template parameter.
struct UserOscFamily : UserUnitFamily<x40893_data::UserOscData, x40893_action::SetUserOscDataAction, ui::SelectedUserOscStatus,
                                      UserUnitModuleOsc, x40893_data::UserData::numOscSlots,
                                      &x40893_data::UserData::userOscData, &x40893_data::UserData::checkOscIndex>
{
    // This name differs for each family, so each list's component can be told apart by its name.
    static constexpr const char* listName = "User Osc. List";
};

struct UserModFXFamily : UserUnitFamily<x40893_data::UserModFXData, x40893_action::SetUserModFXDataAction, ui::SelectedUserModFXStatus,
                                        UserUnitModuleModFX, x40893_data::UserData::numModFXSlots,
                                        &x40893_data::UserData::userModFXData, &x40893_data::UserData::checkModFXIndex>
{
    static constexpr const char* listName = "User ModFX List";
};

struct UserDelFXFamily : UserUnitFamily<x40893_data::UserDelFXData, x40893_action::SetUserDelFXDataAction, ui::SelectedUserDelFXStatus,
                                        UserUnitModuleDelFX, x40893_data::UserData::numDelFXSlots,
                                        &x40893_data::UserData::userDelFXData, &x40893_data::UserData::checkDelFXIndex>
{
    static constexpr const char* listName = "User DelFX List";
};

// This family has the same shape as the three above; only the types, the module number, the slot
// count and the member pointers change.
struct UserRevFXFamily : UserUnitFamily<x40893_data::UserRevFXData, x40893_action::SetUserRevFXDataAction, ui::SelectedUserRevFXStatus,
                                        UserUnitModuleRevFX, x40893_data::UserData::numRevFXSlots,
                                        &x40893_data::UserData::userRevFXData, &x40893_data::UserData::checkRevFXIndex>
{
    static constexpr const char* listName = "User RevFX List";
};
} // namespace x40893_ui
