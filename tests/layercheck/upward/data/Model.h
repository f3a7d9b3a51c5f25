#pragma once
// A model file that reaches up into the user interface: the layer check must refuse it.
#include "base/Singleton.h"
#include "ui/SelectedTabStatus.h"
