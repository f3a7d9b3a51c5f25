/*
 * Keeps at most one main window, creating it lazily and giving it the manager's look and feel.
 * Deleting the window detaches that look and feel first, and the destructor deletes any remaining
 * window, so the window never outlives the look-and-feel member.
 */
#include "window/MainWindowManager.h"

#include "window/MainComponent.h"

namespace x40893_ui
{
MainWindowManager::MainWindowManager() = default;

MainWindowManager::~MainWindowManager()
{
    deleteMainWindow();
}

MainAppWindow* MainWindowManager::createMainWindow (const juce::String& applicationName, bool placeOnDesktop)
{
    if (mainWindow == nullptr)
    {
        mainWindow = std::make_unique<MainAppWindow> (applicationName, placeOnDesktop);
        mainWindow->setLookAndFeel (&lookAndFeel);
    }

    return mainWindow.get();
}

void MainWindowManager::deleteMainWindow()
{
    if (mainWindow != nullptr)
        mainWindow->setLookAndFeel (nullptr);

    mainWindow = nullptr;
}

MainComponent* MainWindowManager::getMainComponent() const
{
    // Returns nullptr while no window exists.
    return mainWindow != nullptr ? mainWindow->getMainComponent() : nullptr;
}
} // namespace x40893_ui
