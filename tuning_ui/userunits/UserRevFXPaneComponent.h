#pragma once

#include "tuning_ui/userunits/UserUnitPaneComponent.h"

// The page of the user reverb effects.
class UserRevFXPaneComponent : public UserUnitPaneComponent<3>
{
};
