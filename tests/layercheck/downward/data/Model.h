#pragma once
#include "data/ProgramData.h"
#include "base/Singleton.h"
