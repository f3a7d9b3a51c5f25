#include "app/commands/EditCommands.h"

#include "ui/CommandIds.h"

namespace x40893_menu
{
bool performEditCommand (int commandId)
{
    using namespace ui::commands;

    switch (commandId)
    {
        // Not built yet: undo, redo, the program clipboard, clear and the program tuning plug in
        // here. Until then they do nothing.
        case editUndo:
        case editRedo:
        case editCut:
        case editCopy:
        case editPaste:
        case editClear:
        case editProgramTuning:
        default:
            return false;
    }
}
} // namespace x40893_menu
