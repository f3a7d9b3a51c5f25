#pragma once

// The Option menu's commands (ids 33 to 37).
namespace x40893_menu
{
// Dispatches an Option command id to its handler; false for an id that is not one.
bool performOptionCommand (int commandId);

// 33: the preferences dialog; once confirmed, the preferences are saved and take effect at
// once (ports reconnected or searched for again, list rows re-laid out). False when it was not
// shown or was cancelled.
bool editPreferences();

// What follows a confirmed preferences dialog: save, reconnect the MIDI ports as now
// configured (a new device search in automatic mode), resize the list fonts and tell the lists.
void applyConfirmedPreferences();

// 34: brings the preset window to the front, or opens it.
void openPresetWindow();

// 35: the about box.
bool showAboutBox();

// 36: after the discard question, and not during a device search, removes the installed
// presets (the next start installs the factory presets again) and quits. False when it did not.
bool initialiseApplication();

// The folder of the installed presets and everything in it; a symbolic link there is removed
// itself, never followed. True when nothing of it is left.
bool removeInstalledPresets();

// 37: the debug window, unless it is open already.
bool openDebugWindow();
} // namespace x40893_menu
