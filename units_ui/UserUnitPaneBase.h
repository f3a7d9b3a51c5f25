#pragma once

#include "base/PreferencesDataChangeBroadcaster.h"
#include "base/ScopedListenerRegistration.h"
#include "units_ui/UserListComponent.h"
#include "ui/programlist/ProgramListLookAndFeel.h"

#include <memory>

// What the four user-unit pages share: the list with its dark look, rows as high as the
// preferences say, and unit packages dropped from the desktop, each loaded into the slot under
// the pointer by the application. Command keys pass on to the application's commands.
class UserUnitPaneBase : public juce::Component,
                         public juce::DragAndDropContainer,
                         public juce::ApplicationCommandTarget,
                         public juce::FileDragAndDropTarget,
                         public application::PreferencesDataChangeBroadcasterObserver
{
public:
    static constexpr int headerHeight = 28;

    ~UserUnitPaneBase() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    // Loads the first unit package of the drop into the slot under the pointer; a drop on no
    // slot loads nothing.
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void preferencesDataChanged() override;

    // What the main component registers with the tab bar: the list.
    juce::ChangeListener* getTabBarListener() noexcept { return list.get(); }

    UserListComponent& getList() noexcept { return *list; }
    int getModule() const noexcept { return module; }

    // The row of the list under a point of this pane, or -1 over the header, beside the rows or
    // below the last one.
    int getRowAt (juce::Point<int> position);

    static bool isUserUnitFile (const juce::String& path);

protected:
    // view and controller: not owned; the derived page holds them and they outlive the list.
    UserUnitPaneBase (ui::UserListViewInterface* view, ui::UserListControllerInterface* controller, int module,
                      const juce::String& listName);

private:
    const int module;
    x40893_ui::ProgramListLookAndFeel lookAndFeel;
    std::unique_ptr<UserListComponent> list;

    ScopedListenerRegistration<application::PreferencesDataChangeBroadcaster,
                               application::PreferencesDataChangeBroadcasterObserver> preferencesRegistration;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserUnitPaneBase)
};
