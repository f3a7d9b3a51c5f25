#pragma once

// The Edit menu's commands (ids 19 to 25).
namespace x40893_menu
{
// Dispatches an Edit command id to its handler; false for an id that is not one, or when the
// handler found nothing to do.
bool performEditCommand (int commandId);
} // namespace x40893_menu
