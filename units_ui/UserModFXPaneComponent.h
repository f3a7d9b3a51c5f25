#pragma once

#include "units_ui/UserUnitPaneComponent.h"

// The page of the user modulation effects.
class UserModFXPaneComponent : public UserUnitPaneComponent<x40893_ui::UserModFXFamily>
{
};
