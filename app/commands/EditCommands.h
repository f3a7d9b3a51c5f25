#pragma once

// The Edit menu's commands (ids 19 to 25).
namespace x40893_menu
{
// Dispatches an Edit command id to its handler; false for an id that is not one, or whose
// handler is not in place.
bool performEditCommand (int commandId);
} // namespace x40893_menu
