#pragma once

#include "data/DataCenter.h"
#include "units_ui/UserUnitFamilies.h"
#include "units_ui/UserUnitListController.h"
#include "units_ui/UserUnitListView.h"
#include "units_ui/UserUnitPaneBase.h"

namespace x40893_ui
{
// The view and the controller of one family's page, built before the page's list (which
// keeps pointers to them) and gone after it.
template <typename Family>
struct UserUnitListParts
{
    UserUnitListParts()
        : view (x40893_data::DataCenter::getInstance()->userData),
          controller (x40893_data::DataCenter::getInstance()->userData)
    {
    }

    UserUnitFamilyListView<Family> view;
    UserUnitListController<Family> controller;
};

using UserOscListView = UserUnitFamilyListView<UserOscFamily>;
using UserModFXListView = UserUnitFamilyListView<UserModFXFamily>;
using UserDelFXListView = UserUnitFamilyListView<UserDelFXFamily>;
using UserRevFXListView = UserUnitFamilyListView<UserRevFXFamily>;
using UserOscListController = UserUnitListController<UserOscFamily>;
using UserModFXListController = UserUnitListController<UserModFXFamily>;
using UserDelFXListController = UserUnitListController<UserDelFXFamily>;
using UserRevFXListController = UserUnitListController<UserRevFXFamily>;
} // namespace x40893_ui

// The page of one family of user units.
template <typename Family>
class UserUnitPaneComponent : private x40893_ui::UserUnitListParts<Family>,
                              public UserUnitPaneBase
{
public:
    static constexpr int module = Family::module;

    UserUnitPaneComponent()
        : UserUnitPaneBase (&this->view, &this->controller, Family::module, Family::listName)
    {
    }
};
