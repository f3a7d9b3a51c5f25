/*
 * Carries out the Option menu's commands: preferences, the preset window, the about box, the debug
 * window, and an initialisation that removes the installed presets and quits. Confirmed
 * preferences are saved first. The MIDI ports are then closed and reopened, either directly or
 * through a device search. Initialisation asks the discard question first and is refused while a
 * device scan runs.
 */
#include "app/commands/OptionCommands.h"

#include "app/ApplicationInitialisation.h"
#include "app/ApplicationQuit.h"
#include "app/about/AboutComponent.h"
#include "app/about/DebugWindowManager.h"
#include "app/fileops/ApplicationFileOperations.h"
#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "files/presets/PresetFileManager.h"
#include "midi/device/MidiDeviceManager.h"
#include "ui/CommandDialog.h"
#include "ui/CommandIds.h"
#include "ui/dialogs/PreferencesEditComponent.h"
#include "ui/presets/PresetWindowManager.h"

namespace x40893_menu
{
bool performOptionCommand (int commandId)
{
    using namespace ui::commands;

    switch (commandId)
    {
        // Each handled id reports true whatever its handler returned.
        case optionPreferences:      editPreferences();       return true;
        case optionOpenPresetWindow: openPresetWindow();      return true;
        case optionAbout:            showAboutBox();          return true;
        case optionInit:             initialiseApplication(); return true;
        case optionDebugWindow:      openDebugWindow();       return true;
        default:                     return false;
    }
}

bool editPreferences()
{
    int result = 0;
    {
        // The dialog's content lives only in this block, so it is destroyed before anything is
        // saved or applied.
        PreferencesEditComponent content;
        result = ui::runCommandDialog (content, "PreferencesDialogTitle");
    }

    // A result of zero or below leaves the preferences neither saved nor applied.
    if (result <= 0)
        return false;

    applyConfirmedPreferences();
    return true;
}

void applyConfirmedPreferences()
{
    using namespace x40893_preferences;
    auto* preferences = PreferencesData::getInstance();
    preferences->save();

    // The ports open as now configured: without closing them first, open ports would stay
    // as they were until the next start whatever was chosen.
    auto* devices = midi::MidiDeviceManager::getInstance();
    // Port preferences are applied between closing and reopening, so the ports reopen with the new
    // settings.
    devices->closePorts();
    x40893_application::applyMidiPortPreferences();

    if (preferences->getBool (keys::midiPortAutoScan, true))
        x40893_application::startDeviceSearch();   // its end opens the ports it found
    else
        devices->openPorts();

    x40893_application::applyListFontHeight();
}

void openPresetWindow()
{
    auto* manager = x40893_ui::PresetWindowManager::getInstance();

    // An open window is brought forward and focused instead of a second one being created.
    if (auto* window = manager->getPresetWindow())
    {
        window->toFront (true);
        window->grabKeyboardFocus();
        return;
    }

    manager->showPresetWindow();
}

bool showAboutBox()
{
    AboutComponent content;
    content.setSize (AboutComponent::boxWidth, AboutComponent::boxHeight);
    return ui::runCommandDialog (content, "AboutDialogTitle") >= 0;
}

bool initialiseApplication()
{
    // Any non-zero answer to the discard question stops the initialisation before anything is
    // removed.
    if (x40893_application::checkDiscardChanges() != 0)
        return false;

    if (midiDeviceScanning)
        return false;

    removeInstalledPresets();
    x40893_application::quitApplication();
    return true;
}

bool removeInstalledPresets()
{
    // Never x40893_file::PresetFileManager::getPresetDataFolder(), which would create it.
    const auto folder = x40893_preferences::PreferencesData::getPreferencesFolder()
                            .getChildFile (x40893_file::PresetFileManager::presetDataFolderName);

    // A link in the folder's place is removed as a link; its target is left untouched.
    if (folder.isSymbolicLink())
        return folder.deleteFile();

    if (! folder.exists())
        return true;

    // The catalogue first: should anything else stay behind, the next start finds no preset
    // installed and installs the factory presets again.
    folder.getChildFile (x40893_file::PresetFileManager::catalogueFileName).deleteFile();

    // Passing false means symbolic links found inside the folder are removed, not followed.
    return folder.deleteRecursively (false);
}

bool openDebugWindow()
{
    return x40893_debug::DebugWindowManager::getInstance()->openDebugWindow();
}
} // namespace x40893_menu
