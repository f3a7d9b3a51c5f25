#include "ui/presets/PresetWindow.h"

#include "base/CQRVResource.h"
#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "ui/ApplicationLink.h"
#include "ui/presets/PresetWindowManager.h"

namespace x40893_ui
{
PresetWindow::PresetWindow()
    : DocumentWindow (CQRVResource::getLocalizedString ("PresetWindowTitle"), juce::Colour (0xffffffff),
                      DocumentWindow::closeButton, false)
{
    // The native title bar before anything is sized, so the sizes that follow are the window's own.
    setUsingNativeTitleBar (true);
    // Resizable before it goes on the desktop: a window with the native title bar made resizable
    // there is given a new native window (the first one destroyed, with the icon set on it) and
    // brought to the front and shown at once, before it is placed.
    setResizable (true, false);
    addToDesktop();

    // The application's shortcuts work from here as from the main window: the keys that the
    // tree leaves go to the one command table.
    if (auto* link = ui::ApplicationLink::get())
    {
        commandKeys = link->getCommandManager().getKeyMappings();
        addKeyListener (commandKeys);
    }
}

PresetWindow::~PresetWindow()
{
    using namespace x40893_preferences;
    auto* preferences = PreferencesData::getInstance();
    preferences->setInt (keys::presetWindowPositionX, x);
    preferences->setInt (keys::presetWindowPositionY, y);
    preferences->setInt (keys::presetWindowWidth, width);
    preferences->setInt (keys::presetWindowHeight, height);

    if (commandKeys != nullptr)
        removeKeyListener (commandKeys);
    clearContentComponent();
}

void PresetWindow::moved()
{
    DocumentWindow::moved();
    recordBounds();
}

void PresetWindow::resized()
{
    DocumentWindow::resized();
    recordBounds();
}

void PresetWindow::recordBounds()
{
    x = getX();
    y = getY();
    width = getWidth();
    height = getHeight();
}

void PresetWindow::show()
{
    placer.show();
}

void PresetWindow::closeButtonPressed()
{
    // Deleted once this click has been handled.
    PresetWindowManager::getInstance()->triggerAsyncUpdate();
}
} // namespace x40893_ui
