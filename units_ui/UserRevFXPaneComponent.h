#pragma once

#include "units_ui/UserUnitPaneComponent.h"

// The page of the user reverb effects.
class UserRevFXPaneComponent : public UserUnitPaneComponent<x40893_ui::UserRevFXFamily>
{
};
