#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace x40893_menu
{
// When a command is enabled, besides no modal dialog being open (which disables every one).
enum class EnableRule
{
    always,
    canUndo,                 // the undo manager can undo
    canRedo,                 // the undo manager can redo
    programTabOneProgram,    // the program tab is current and exactly one program is selected
    oneProgram,              // exactly one program is selected
    currentTabSelection,     // the current tab's list has a selection (never on the tuning tab)
    anyProgram               // at least one program is selected
};

// One row of the command table.
struct CommandDescription
{
    const char* shortName;   // message key, or the text itself where fixedName is set
    bool fixedName;
    const char* category;    // "File", "Edit", "MIDI", "Option" (not translated)
    int keyCode;             // 0: no shortcut
    int modifiers;           // the framework's modifier flags
    EnableRule rule;
};

// The 40 commands: short name, category, shortcut and enable rule by id, and the four menus
// built from them. Every trigger (menu, key, button, start-up) reaches a command through this
// table, so a command's rule guards all of them.
class CommandTable
{
public:
    // Row 0 is empty and never used; ids outside 1 to 40 give it.
    static const CommandDescription& get (int commandId) noexcept;

    // The short name the user sees: the text of the row's key (or the fixed text).
    static juce::String getShortName (int commandId);

    // The menus' items: groups of command ids with a separator between two groups. Menu 0 File
    // (Quit last), 1 Edit, 2 MIDI, 3 Option; the save-preset and debug-window commands only with
    // their marker files. Any other index gives no groups.
    static std::vector<std::vector<int>> getMenuGroups (int menuIndex, bool developerMode, bool debugWindow);

    static constexpr int numMenus = 4;
    static const char* getMenuNameKey (int menuIndex) noexcept;
};
} // namespace x40893_menu
