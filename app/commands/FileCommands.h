#pragma once

// The File menu's commands (ids 1 to 18), carried out on the message thread by the command
// target once their enable rule allowed them. Each asks for its file with the chooser of the
// file operations, commits what it read as one named undo transaction (or replaces the library
// outright), and reports a failed read or write in the error dialog.
namespace x40893_menu
{
// Dispatches a File command id to its handler; false for an id that is not one.
bool performFileCommand (int commandId);

bool newLibrary();           // 1: a fresh library after the discard question; not undoable
bool openLibrary();          // 2: the discard question, the chooser, the library from the file
bool saveLibraryCommand();   // 3
bool saveLibraryAsCommand(); // 4
bool loadProgram();          // 5: a program file into the first selected program ("LoadProgram")
bool saveProgram();          // 6: the first selected program to a program file
bool importUserUnit();       // 7: a unit package into a slot of its module's list, on its page
bool loadTuning();           // 8: a tuning file into the user octave or scale being edited
bool saveTuning();           // 9: the user octave or scale being edited to a tuning file
bool importTuningWindow();   // 10: the tuning-import dialog
bool importPresetFile();     // 14: installs a preset file and lists it
bool importVoicingEditorFile(); // 15: the older editor's all-data file replaces the library
bool savePreset();           // 16: the library as a preset file, described in a dialog first
bool exitApplication();      // 17: the discard question; refused during a search or transfer
bool tuningTemplate();       // 18: the tuning-template dialog
} // namespace x40893_menu
