#pragma once
// And the other way round.
#include "tuning_ui/TuningPaneComponent.h"
