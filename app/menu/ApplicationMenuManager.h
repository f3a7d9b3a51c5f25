#pragma once

#include "app/menu/ApplicationMenuCommands.h"
#include "base/Singleton.h"
#include "data/SelectedProgramStatus.h"
#include "ui/DefaultLookAndFeel.h"
#include "ui/ModalDialogState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace x40893_menu
{
// The menu bar and the command manager of the application: owns the command target, registers
// the 40 commands with their default keys, and builds the four menus from command ids. It
// refreshes the enabled states whenever the program selection, the modal state or the undo
// history changes.
class ApplicationMenuManager : public Singleton<ApplicationMenuManager>,
                               public ui::SelectedProgramStatusObserver,
                               public ui::ModalDialogStateObserver,
                               public juce::ChangeListener,
                               public juce::MenuBarModel,
                               public juce::DeletedAtShutdown
{
public:
    ApplicationMenuManager();
    ~ApplicationMenuManager() override;

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

    void selectedProgramStatusChanged() override;
    void modalDialogStateChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::ApplicationCommandManager commandManager;
    ApplicationMenuCommands commandTarget;

private:
    // Menus, the menu bar and the buttons bound to commands all show the new states.
    void refreshCommandStates();

    x40893_ui::DefaultLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE (ApplicationMenuManager)
};
} // namespace x40893_menu
