#pragma once

#include "tuning_ui/userunits/UserUnitPaneComponent.h"

// The page of the user reverb effects.
class UserRevFXPaneComponent : public UserUnitPaneComponent<x40893_ui::UserRevFXFamily>
{
};
