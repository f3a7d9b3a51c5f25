/*
 * Builds the menu bar from the command table and keeps the enabled states of the commands current.
 * The constructor registers each command the target reports, puts the target first in line for
 * dispatch, and subscribes to the program selection, the modal dialog state and the undo manager.
 * Each of their notifications goes through refreshCommandStates. Menu items are command items, so
 * choosing one dispatches through the command manager.
 */
#include "app/menu/ApplicationMenuManager.h"

#include "app/menu/CommandTable.h"
#include "base/CQRVResource.h"
#include "base/DebugModeModel.h"
#include "data/actions/ApplicationUndoManager.h"

namespace x40893_menu
{
ApplicationMenuManager::ApplicationMenuManager()
{
    // Registration reads the target's command list and infos, so it has to happen before the menu
    // bar model starts watching the manager and before any menu is built.
    commandManager.registerAllCommandsForTarget (&commandTarget);
    setApplicationCommandManagerToWatch (&commandManager);
    commandManager.setFirstCommandTarget (&commandTarget);

    Singleton<ui::SelectedProgramStatus>::getInstance()->addListener (this);
    Singleton<ui::ModalDialogState>::getInstance()->addListener (this);
    Singleton<application::ApplicationUndoManager>::getInstance()->addChangeListener (this);
}

ApplicationMenuManager::~ApplicationMenuManager()
{
    // The subjects may have gone first at shut-down (the framework deletes in reverse order of
    // creation, and tests delete in any order).
    if (Singleton<application::ApplicationUndoManager>::hasInstance())
        Singleton<application::ApplicationUndoManager>::getInstance()->removeChangeListener (this);
    if (Singleton<ui::ModalDialogState>::hasInstance())
        Singleton<ui::ModalDialogState>::getInstance()->removeListener (this);
    if (Singleton<ui::SelectedProgramStatus>::hasInstance())
        Singleton<ui::SelectedProgramStatus>::getInstance()->removeListener (this);

    // Detached here because the manager is a member that is destroyed only after this body, and
    // the model still refers to it.
    setApplicationCommandManagerToWatch (nullptr);
    commandManager.setFirstCommandTarget (nullptr);
}

juce::StringArray ApplicationMenuManager::getMenuBarNames()
{
    juce::StringArray names;
    for (int i = 0; i < CommandTable::numMenus; ++i)
        names.add (CQRVResource::getLocalizedString (CommandTable::getMenuNameKey (i)));
    return names;
}

juce::PopupMenu ApplicationMenuManager::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    const auto* debugModes = x40893_application::DebugModeModel::getInstance();

    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);

    // The flag puts a separator only between two groups, never first: groups A, B, C give A,
    // separator, B, separator, C.
    bool first = true;
    for (const auto& group : CommandTable::getMenuGroups (topLevelMenuIndex, debugModes->developerMode,
                                                          debugModes->debugWindow))
    {
        if (! first)
            menu.addSeparator();
        first = false;

        for (const int id : group)
            menu.addCommandItem (&commandManager, id);
    }

    return menu;
}

// Empty because command items are carried out by the command manager, not by this callback.
void ApplicationMenuManager::menuItemSelected (int, int) {}

void ApplicationMenuManager::selectedProgramStatusChanged() { refreshCommandStates(); }
void ApplicationMenuManager::modalDialogStateChanged()      { refreshCommandStates(); }

void ApplicationMenuManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only broadcasts from the undo manager refresh the states, and only while it still exists.
    if (Singleton<application::ApplicationUndoManager>::hasInstance()
        && source == Singleton<application::ApplicationUndoManager>::getInstance())
        refreshCommandStates();
}

void ApplicationMenuManager::refreshCommandStates()
{
    // Rebuilds the menus, then has the command manager tell its listeners that states changed, so
    // each enable rule is asked again.
    menuItemsChanged();
    commandManager.commandStatusChanged();
}
} // namespace x40893_menu
