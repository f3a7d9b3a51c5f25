#pragma once

#include "base/Singleton.h"

namespace x40893_application
{
// The flags of the two marker files in the preferences folder, set once at start-up.
// Deliberately not deleted at shut-down: menus and panes may read it until the process ends.
class DebugModeModel : public Singleton<DebugModeModel>
{
public:
    bool developerMode = false;   // "DeveloperMode_40893.txt": the save-preset command is offered
    bool debugWindow = false;     // "DebugMode.txt": the debug window is offered
};
} // namespace x40893_application
