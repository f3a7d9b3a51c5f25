/*
 * Holds the command table and the layout of the four menus. Each row, found by command id, gives
 * the message key of the short name (or the text itself), a category, a default key with
 * modifiers, and an enable rule. get bounds the id and falls back to the empty row 0; getShortName
 * localises the key unless the row is fixed. getMenuGroups lists each menu as groups of ids,
 * adding the save-preset and debug-window items only when asked, and getMenuNameKey gives the
 * title key that the menu bar localises.
 */
#include "app/menu/CommandTable.h"

#include "base/CQRVResource.h"
#include "ui/CommandIds.h"

namespace x40893_menu
{
namespace
{
// Short forms for the modifiers column of the table.
constexpr int command = juce::ModifierKeys::commandModifier;
constexpr int commandShift = juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier;

using R = EnableRule;

// The array is indexed by command id, so rows must stay in the order of the ids in ui::commands;
// putting a row in the middle moves every later command onto the wrong row. For example get (19)
// reads the undo row, with 'z' and the command modifier, and enabled by the canUndo rule.
const CommandDescription table[] = {
    { "",                                false, "",       0,   0,            R::always },               // 0, never used
    { "MenuFileNew",                     false, "File",   'n', command,      R::always },               // 1
    { "MenuFileOpen",                    false, "File",   'o', command,      R::always },               // 2
    { "MenuFileSave",                    false, "File",   's', command,      R::always },               // 3
    { "MenuFileSaveAs",                  false, "File",   's', commandShift, R::always },               // 4
    { "MenuFileLoadProgram",             false, "File",   0,   0,            R::oneProgram },           // 5
    { "MenuFileSaveProgram",             false, "File",   0,   0,            R::oneProgram },           // 6
    { "MenuFileImportUserUnit",          false, "File",   'i', command,      R::always },               // 7
    { "MenuFileLoadTuning",              false, "File",   0,   0,            R::always },               // 8
    { "MenuFileSaveTuning",              false, "File",   0,   0,            R::always },               // 9
    { "MenuFileImportTuningWindow",      false, "File",   0,   0,            R::always },               // 10
    { "MenuFileImportTuning",            false, "File",   0,   0,            R::always },               // 11
    { "MenuFileImportTuningMap",         false, "File",   0,   0,            R::always },               // 12
    { "MenuFileExportTuning",            false, "File",   0,   0,            R::always },               // 13
    { "MenuFileImportPresetFile",        false, "File",   0,   0,            R::always },               // 14
    { "MenuFileImportVoicingEditorFile", false, "File",   0,   0,            R::always },               // 15
    { "MenuFileSavePreset",              false, "File",   0,   0,            R::always },               // 16
    { "MenuFileExit",                    false, "File",   'q', command,      R::always },               // 17
    { "MenuFileTuningTemplate",          false, "File",   0,   0,            R::always },               // 18
    { "MenuEditUndo",                    false, "Edit",   'z', command,      R::canUndo },              // 19
    { "MenuEditRedo",                    false, "Edit",   'z', commandShift, R::canRedo },              // 20
    { "MenuEditCut",                     false, "Edit",   'x', command,      R::programTabOneProgram }, // 21
    { "MenuEditCopy",                    false, "Edit",   'c', command,      R::programTabOneProgram }, // 22
    { "MenuEditPaste",                   false, "Edit",   'v', command,      R::programTabOneProgram }, // 23
    { "MenuEditClear",                   false, "Edit",   'k', command,      R::currentTabSelection },  // 24
    { "MenuEditProgramTuning",           false, "Edit",   0,   0,            R::oneProgram },           // 25
    { "MenuMidiReceiveLibrary",          false, "MIDI",   'l', command,      R::always },               // 26
    { "MenuMidiWriteLibrary",            false, "MIDI",   't', command,      R::always },               // 27
    { "MenuMidiReceiveProgram",          false, "MIDI",   0,   0,            R::anyProgram },           // 28
    { "MenuMidiWriteProgram",            false, "MIDI",   0,   0,            R::anyProgram },           // 29
    { "MenuMidiReceiveTuning",           false, "MIDI",   0,   0,            R::always },               // 30
    { "MenuMidiWriteTuning",             false, "MIDI",   0,   0,            R::always },               // 31
    { "MenuMidiTransCurrentTuning",      false, "MIDI",   0,   0,            R::always },               // 32
    { "MenuOptionPreferences",           false, "Option", ',', command,      R::always },               // 33
    { "MenuOptionOpenPresetWindow",      false, "Option", 'p', command,      R::always },               // 34
    { "MenuOptionAbout",                 false, "Option", 0,   0,            R::always },               // 35
    { "MenuOptionInit",                  false, "Option", 0,   command,      R::always },               // 36: the flag without a key
    { "Open Debug Window",               true,  "Option", 0,   0,            R::always },               // 37
    { "MenuMidiReceiveUserEnv",          false, "MIDI",   0,   0,            R::always },               // 38
    { "MenuMidiReceiveUserData",         false, "MIDI",   0,   0,            R::always },               // 39
    { "MenuMidiWriteUserData",           false, "MIDI",   0,   0,            R::always },               // 40
};

// Checks only the count, not the order: with lastCommand at 40 the array needs 41 rows, counting
// row 0.
static_assert (sizeof (table) / sizeof (table[0]) == ui::commands::lastCommand + 1, "one row per command id and row 0");

// Indexed by the same menu numbers that getMenuGroups uses.
const char* const menuNameKeys[CommandTable::numMenus] = {
    "MenuCategoryFile", "MenuCategoryEdit", "MenuCategoryMidi", "MenuCategoryOption"
};
} // namespace

const CommandDescription& CommandTable::get (int commandId) noexcept
{
    // An id below firstCommand or above lastCommand, for example -1 or lastCommand + 1, gets row
    // 0: an empty key, no shortcut and the always rule.
    if (commandId < ui::commands::firstCommand || commandId > ui::commands::lastCommand)
        return table[0];
    return table[commandId];
}

juce::String CommandTable::getShortName (int commandId)
{
    const auto& row = get (commandId);
    // Only the debug-window row has fixedName set, so only its text is shown unchanged; every
    // other key is looked up in the resources.
    return row.fixedName ? juce::String (row.shortName) : CQRVResource::getLocalizedString (row.shortName);
}

std::vector<std::vector<int>> CommandTable::getMenuGroups (int menuIndex, bool developerMode, bool debugWindow)
{
    using namespace ui::commands;

    switch (menuIndex)
    {
        case 0:
        {
            std::vector<std::vector<int>> groups {
                { fileNew, fileOpen, fileSave, fileSaveAs },
                { fileLoadProgram, fileSaveProgram },
                { fileImportUserUnit },
                { fileLoadTuning, fileSaveTuning },
                { fileImportTuningWindow, fileExportTuning },
                { fileImportPresetFile }
            };
            // With developer mode the File menu has eight groups, save-preset standing alone just
            // before Quit; without it there are seven.
            if (developerMode)
                groups.push_back ({ fileSavePreset });
            // Quit ends the File menu, where Linux programs have it.
            groups.push_back ({ fileExit });
            return groups;
        }

        case 1:
            // Edit: undo and redo, then after a separator the clipboard commands and clear.
            return { { editUndo, editRedo }, { editCut, editCopy, editPaste, editClear } };

        case 2:
            // MIDI: three pairs of receive and write commands, for the library, the program and
            // the user data, each pair its own group.
            return { { midiReceiveLibrary, midiWriteLibrary },
                     { midiReceiveProgram, midiWriteProgram },
                     { midiReceiveUserData, midiWriteUserData } };

        case 3:
        {
            std::vector<std::vector<int>> groups {
                { optionOpenPresetWindow }, { optionPreferences }, { optionAbout }, { optionInit }
            };
            // The debug-window item comes last, after the init item, and only when debugWindow is
            // set.
            if (debugWindow)
                groups.push_back ({ optionDebugWindow });
            return groups;
        }

        default:
            // Any other index gives no groups, so getMenuForIndex builds an empty menu for it.
            return {};
    }
}

const char* CommandTable::getMenuNameKey (int menuIndex) noexcept
{
    // isPositiveAndBelow turns away negative indexes and any from 4 up, which get an empty key.
    return juce::isPositiveAndBelow (menuIndex, numMenus) ? menuNameKeys[menuIndex] : "";
}
} // namespace x40893_menu
