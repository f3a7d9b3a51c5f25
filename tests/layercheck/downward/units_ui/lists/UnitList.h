#pragma once
// A file in a subfolder includes from its own layer and the ones below it.
#include "units_ui/UnitPage.h"
#include "ui/widgets/DraggableTableListBox.h"
#include "data/userunits/UserData.h"
