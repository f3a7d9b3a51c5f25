#include "app/commands/OptionCommands.h"

#include "ui/CommandIds.h"

namespace x40893_menu
{
bool performOptionCommand (int commandId)
{
    using namespace ui::commands;

    switch (commandId)
    {
        // Not built yet: the preferences dialog, the preset window, the about box, the
        // initialisation and the debug window plug in here. Until then they do nothing.
        case optionPreferences:
        case optionOpenPresetWindow:
        case optionAbout:
        case optionInit:
        case optionDebugWindow:
        default:
            return false;
    }
}
} // namespace x40893_menu
