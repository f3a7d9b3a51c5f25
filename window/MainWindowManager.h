#pragma once

#include "base/Singleton.h"
#include "ui/DefaultLookAndFeel.h"
#include "window/MainAppWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MainComponent;

namespace x40893_ui
{
// Owner of the main window. Other parts reach the window, its main component and its tabbed
// pages through it.
class MainWindowManager : public Singleton<MainWindowManager>,
                          public juce::DeletedAtShutdown
{
public:
    MainWindowManager();
    ~MainWindowManager() override;

    // Builds the main window unless there is one, then gives it the manager's look and feel.
    MainAppWindow* createMainWindow (const juce::String& applicationName, bool placeOnDesktop = true);

    // Deletes the window (it stores its bounds in the preferences as it goes).
    void deleteMainWindow();

    MainAppWindow* getMainWindow() const noexcept { return mainWindow.get(); }
    MainComponent* getMainComponent() const;

private:
    DefaultLookAndFeel lookAndFeel;
    std::unique_ptr<MainAppWindow> mainWindow;

    JUCE_DECLARE_NON_COPYABLE (MainWindowManager)
};
} // namespace x40893_ui
