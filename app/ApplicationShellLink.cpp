/*
 * Forwards what the windows ask of the application: the command manager and menu bar come from the
 * menu manager singleton, and dropped files and tuning imports go to the application's file
 * operations and menu commands. connect() hands the windows one link object.
 */
#include "app/ApplicationShellLink.h"

#include "app/commands/TuningImportExportCommands.h"
#include "app/fileops/ApplicationFileOperations.h"
#include "app/menu/ApplicationMenuManager.h"

namespace x40893_application
{
juce::ApplicationCommandManager& ApplicationShellLink::getCommandManager()
{
    return x40893_menu::ApplicationMenuManager::getInstance()->commandManager;
}

juce::MenuBarModel* ApplicationShellLink::getMenuBarModel()
{
    return x40893_menu::ApplicationMenuManager::getInstance();
}

void ApplicationShellLink::openDroppedLibraryFile (const juce::File& file)
{
    x40893_application::openDroppedLibraryFile (file);
}

void ApplicationShellLink::loadDroppedProgramFile (const juce::File& file)
{
    x40893_application::loadDroppedProgramFile (file);
}

void ApplicationShellLink::importDroppedPresetFile (const juce::File& file)
{
    x40893_application::importDroppedPresetFile (file);
}

void ApplicationShellLink::loadUserUnitFile (const juce::File& file, int slotIndex, int paneModule)
{
    x40893_application::loadUserUnitFile (file, slotIndex, paneModule);
}

void ApplicationShellLink::importScalaTuning()
{
    x40893_menu::importScalaTuning();
}

void ApplicationShellLink::importTuningMap()
{
    x40893_menu::importTuningMap();
}

void ApplicationShellLink::connect()
{
    // A function-local static, so the pointer handed to the windows stays valid until the process
    // ends, and calling connect again hands over the same object.
    static ApplicationShellLink link;
    ui::ApplicationLink::connect (&link);
}
} // namespace x40893_application
