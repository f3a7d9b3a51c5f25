#pragma once

// The Edit menu's commands (ids 19 to 25).
namespace x40893_menu
{
// Dispatches an Edit command id to its handler; false for an id that is not one, or when the
// handler found nothing to do.
bool performEditCommand (int commandId);

// Enable rules of the clipboard commands: on the program tab exactly one program selected; on
// a user-unit tab exactly one slot selected, and for cut and copy a unit there that can travel
// (see x40893_clipboard::UserUnitClipboard::canCopy). Never on the tuning tab.
bool canCutOrCopySelection();
bool canPasteIntoSelection();
} // namespace x40893_menu
