#pragma once

#include "units_ui/UserUnitPaneComponent.h"

// The page of the user oscillators.
class UserOscPaneComponent : public UserUnitPaneComponent<x40893_ui::UserOscFamily>
{
};
