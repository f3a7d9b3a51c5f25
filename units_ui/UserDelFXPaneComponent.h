#pragma once

#include "units_ui/UserUnitPaneComponent.h"

// The page of the user delay effects.
class UserDelFXPaneComponent : public UserUnitPaneComponent<x40893_ui::UserDelFXFamily>
{
};
