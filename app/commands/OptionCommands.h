#pragma once

// The Option menu's commands (ids 33 to 37).
namespace x40893_menu
{
// Dispatches an Option command id to its handler; false for an id that is not one, or whose
// handler is not in place.
bool performOptionCommand (int commandId);
} // namespace x40893_menu
