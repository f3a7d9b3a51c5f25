#include "window/MainAppWindow.h"

#include "base/CQRVResource.h"
#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "ui/ApplicationLink.h"
#include "ui/desktop/ResourceImage.h"
#include "platform/desktop/WindowContentPlace.h"
#include "ui/desktop/WindowPlacement.h"
#include "window/MainComponent.h"
#include "window/TooltipWindowManager.h"

MainAppWindow::MainAppWindow (const juce::String& name, bool placeOnDesktop)
    : DocumentWindow (name, juce::Colour (0xff111111), DocumentWindow::allButtons, false),
      editRegistration (*application::DataEditStatus::getInstance(), *this),
      fileRegistration (*application::LastSavedFileStatus::getInstance(), *this)
{
    // The native title bar from the start, so the sizes below are the window's own.
    setUsingNativeTitleBar (true);
    setLookAndFeel (&lookAndFeel);
    setContentOwned (new MainComponent(), true);

    using namespace x40893_preferences;
    auto* preferences = PreferencesData::getInstance();
    const int x = preferences->getInt (keys::mainWindowPositionX, -1);
    const int y = preferences->getInt (keys::mainWindowPositionY, -1);
    int height = preferences->getInt (keys::mainWindowHeight, getHeight());

    // A position partly beyond the left or top screen edge is not restored, nor one that no
    // screen shows any more (a screen that was there when the window was stored has gone).
    height = juce::jlimit (minStoredHeight, maxStoredHeight, height);
    const bool restorePosition = x >= 0 && y >= 0 && ui::isOnAnyScreen ({ x, y, storedWidth, height });
    if (! restorePosition)
    {
        // At its built width, as far as the screen has room.
        setBounds (ui::centreOnScreen ({ getWidth(), height }, minStoredHeight));
    }
    else
    {
        setResizeLimits (storedWidth, minStoredHeight, storedWidth, maxStoredHeight);
        setBounds (x, y, storedWidth, height);
    }

    rememberBounds();

    if (auto* link = ui::ApplicationLink::get())
    {
        setMenuBar (link->getMenuBarModel(), menuBarHeight);
        addKeyListener (link->getCommandManager().getKeyMappings());
        addKeyListener (&menuBarKey);
    }

    updateWindowTitle();

    setResizable (true, false);

    if (placeOnDesktop)
    {
        addToDesktop();
        placer.show();
    }

    const auto icon = ui::loadResourceImage ("WindowIcon_png");
    setIcon (icon);
    if (auto* peer = getPeer(); peer != nullptr && icon.isValid())
        peer->setIcon (icon);

    Singleton<x40893_ui::TooltipWindowManager>::getInstance()->createTooltipWindow();
}

MainAppWindow::~MainAppWindow()
{
    using namespace x40893_preferences;
    // Where the window is now, as the server has it: a move the framework has not heard of yet
    // (a quit by a signal right after it) counts too.
    if (auto* peer = getPeer())
    {
        const auto handle = (std::uintptr_t) peer->getNativeHandle();
        platform::WindowContentPlace server;
        if (server.isHeldByWindowManager (handle))   // maximised, full screen or tiled: not the user's size
            lastBounds = normalBounds.get();
        else if (const auto shown = server.contentOnScreen (handle))
            if (shown->width > 0 && shown->height > 0 && ! isMinimised())
                lastBounds = { shown->x, shown->y, shown->width, shown->height };
    }

    auto* preferences = PreferencesData::getInstance();
    preferences->setInt (keys::mainWindowPositionX, lastBounds.getX());
    preferences->setInt (keys::mainWindowPositionY, lastBounds.getY());
    preferences->setInt (keys::mainWindowWidth, lastBounds.getWidth());
    preferences->setInt (keys::mainWindowHeight, lastBounds.getHeight());

    if (Singleton<x40893_ui::TooltipWindowManager>::hasInstance())
        Singleton<x40893_ui::TooltipWindowManager>::getInstance()->deleteTooltipWindow();

    removeKeyListener (&menuBarKey);
    if (auto* link = ui::ApplicationLink::get())
        removeKeyListener (link->getCommandManager().getKeyMappings());

    setMenuBar (nullptr);
    clearContentComponent();
    setLookAndFeel (nullptr);
}

void MainAppWindow::resized()
{
    DocumentWindow::resized();
    rememberBounds();
}

void MainAppWindow::moved()
{
    DocumentWindow::moved();
    rememberBounds();
}

void MainAppWindow::rememberBounds()
{
    lastBounds = getBounds();
    normalBounds.windowMovedOrResized();
}

void MainAppWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplication::getInstance())
        app->systemRequestedQuit();
}

void MainAppWindow::dataEditStatusChanged (const bool&)                { updateWindowTitle(); }
void MainAppWindow::lastSavedFileStatusChanged (const juce::String&)   { updateWindowTitle(); }

void MainAppWindow::updateWindowTitle()
{
    auto title = CQRVResource::getLocalizedString ("CommonApplicationName") + " - ";

    const auto path = application::LastSavedFileStatus::getInstance()->getLastSavedFile();
    title += path.isEmpty() ? CQRVResource::getLocalizedString ("CommonUntitledFileName")
                            : path.fromLastOccurrenceOf ("/", false, false);

    if (application::DataEditStatus::getInstance()->isEdited())
        title += CQRVResource::getLocalizedString ("CommonWindowTitleModified");

    setName (title);
}

MainComponent* MainAppWindow::getMainComponent() const
{
    return dynamic_cast<MainComponent*> (getContentComponent());
}
