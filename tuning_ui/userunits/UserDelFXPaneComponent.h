#pragma once

#include "tuning_ui/userunits/UserUnitPaneComponent.h"

// The page of the user delay effects.
class UserDelFXPaneComponent : public UserUnitPaneComponent<x40893_ui::UserDelFXFamily>
{
};
