#include "ui/presets/PresetWindowManager.h"

#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "ui/ResourceImage.h"
#include "ui/WindowPlacement.h"
#include "ui/presets/PresetListComponent.h"

namespace x40893_ui
{
namespace
{
constexpr int minimumStoredSize = 100;
}

PresetWindowManager::~PresetWindowManager()
{
    deletePresetWindow();
}

void PresetWindowManager::deletePresetWindow()
{
    cancelPendingUpdate();
    presetWindow = nullptr;
}

void PresetWindowManager::showPresetWindow()
{
    if (presetWindow != nullptr)
        return;

    auto window = std::make_unique<PresetWindow>();
    window->setContentOwned (new PresetListComponent(), true);

    using namespace x40893_preferences;
    auto* preferences = PreferencesData::getInstance();
    const int x = preferences->getInt (keys::presetWindowPositionX, -1);
    const int y = preferences->getInt (keys::presetWindowPositionY, -1);
    int w = preferences->getInt (keys::presetWindowWidth, window->getWidth());
    int h = preferences->getInt (keys::presetWindowHeight, window->getHeight());

    // A stored position that no screen shows any more (its screen has gone) is not restored.
    if (x >= 0 && y >= 0)
    {
        w = juce::jmax (minimumStoredSize, w);
        h = juce::jmax (minimumStoredSize, h);
    }

    if (x < 0 || y < 0 || ! ui::isOnAnyScreen ({ x, y, w, h }))
    {
        window->centreWithSize (w, h);
    }
    else
    {
        window->setBounds (x, y, w, h);
        window->recordBounds();
    }

    const auto icon = ui::loadResourceImage ("WindowIcon_png");
    window->setIcon (icon);
    if (auto* peer = window->getPeer(); peer != nullptr && icon.isValid())
        peer->setIcon (icon);

    window->setVisible (true);
    window->setResizable (true, false);

    presetWindow = std::move (window);
    preferences->setBool (keys::showPresetWindow, true);
}

void PresetWindowManager::handleAsyncUpdate()
{
    if (presetWindow == nullptr)
        return;

    presetWindow = nullptr;
    x40893_preferences::PreferencesData::getInstance()->setBool (x40893_preferences::keys::showPresetWindow, false);
}
} // namespace x40893_ui
