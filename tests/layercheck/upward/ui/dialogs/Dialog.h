#pragma once
// A shared dialog in a subfolder that reaches up into the main window: refused.
#include "ui/FontLibrary.h"
#include "window/MainComponent.h"
