#pragma once
// The tuning page reaching sideways into the user-unit pages: refused, they are siblings.
#include "units_ui/UserListComponent.h"
