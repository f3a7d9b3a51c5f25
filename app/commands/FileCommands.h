#pragma once

// The File menu's commands (ids 1 to 18), carried out on the message thread by the command
// target once their enable rule allowed them.
namespace x40893_menu
{
// Dispatches a File command id to its handler; false for an id that is not one, or whose
// handler is not in place.
bool performFileCommand (int commandId);

bool newLibrary();          // 1: a fresh library after the discard question; not undoable
bool openLibrary();         // 2: the discard question, the chooser, the library from the file
bool saveLibraryCommand();  // 3
bool saveLibraryAsCommand();// 4
bool exitApplication();     // 17: the discard question; refused during a search or transfer
} // namespace x40893_menu
