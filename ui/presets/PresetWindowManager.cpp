/*
 * Opens the single preset window and restores its size and position from the preferences, clamped
 * to the screens present now. showPresetWindow gives the window a new preset list as content,
 * reads the stored bounds, then either centres the window or places it, sets the icon and shows
 * it. The close button only queues an async update, and handleAsyncUpdate deletes the window
 * later. deletePresetWindow deletes the window at once and cancels any queued close.
 */
#include "ui/presets/PresetWindowManager.h"

#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "ui/desktop/ResourceImage.h"
#include "ui/desktop/WindowPlacement.h"
#include "ui/presets/PresetListComponent.h"

#include <optional>

namespace x40893_ui
{
namespace
{
constexpr int minimumStoredSize = PresetWindow::minimumSize;

// The stored bounds, each number held in its range once, here: a side within 100 and the largest
// screen's, a position only when neither coordinate is negative and it lies on the desktop (none
// otherwise: the window is centred).
struct StoredBounds
{
    std::optional<juce::Point<int>> position;
    int width = 0, height = 0;
};

StoredBounds readStoredBounds (int builtWidth, int builtHeight)
{
    juce::Rectangle<int> desktop;
    // Starting at the minimum keeps each jlimit's upper bound at or above its lower bound, even
    // when no display is reported.
    int widest = minimumStoredSize, tallest = minimumStoredSize;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        desktop = desktop.getUnion (display.totalArea);
        widest = juce::jmax (widest, display.userArea.getWidth());
        tallest = juce::jmax (tallest, display.userArea.getHeight());
    }

    using namespace x40893_preferences;
    auto* preferences = PreferencesData::getInstance();

    StoredBounds stored;
    // A stored width of 5000 with a 1920-wide user area gives 1920, and a stored 40 gives 100.
    // With nothing stored, the window's built width is clamped the same way.
    stored.width = juce::jlimit (minimumStoredSize, widest, preferences->getInt (keys::presetWindowWidth, builtWidth));
    stored.height = juce::jlimit (minimumStoredSize, tallest, preferences->getInt (keys::presetWindowHeight, builtHeight));

    // The default of -1 means no stored position, because the check below rejects negative
    // coordinates.
    const int x = preferences->getInt (keys::presetWindowPositionX, -1);
    const int y = preferences->getInt (keys::presetWindowPositionY, -1);
    if (x >= 0 && y >= 0 && desktop.contains (x, y))
        stored.position = juce::Point<int> (x, y);

    return stored;
}
} // namespace

PresetWindowManager::~PresetWindowManager()
{
    deletePresetWindow();
}

void PresetWindowManager::deletePresetWindow()
{
    // Cancelling keeps a close that is still queued from deleting a window opened after this
    // deletion.
    cancelPendingUpdate();
    presetWindow = nullptr;
}

void PresetWindowManager::showPresetWindow()
{
    if (presetWindow != nullptr)
        return;

    auto window = std::make_unique<PresetWindow>();
    window->setContentOwned (new PresetListComponent(), true);

    const auto stored = readStoredBounds (window->getWidth(), window->getHeight());

    // A stored position that no screen shows any more (its screen has gone) is not restored.
    const auto bounds = juce::Rectangle<int> (stored.width, stored.height)
                            .withPosition (stored.position.value_or (juce::Point<int>()));
    if (! stored.position.has_value() || ! ui::isOnAnyScreen (bounds))
    {
        window->centreWithSize (stored.width, stored.height);
    }
    else
    {
        window->setBounds (bounds);
        // The recorded bounds, which the destructor writes back to the preferences, are taken from
        // the window as placed.
        window->recordBounds();
    }

    const auto icon = ui::loadResourceImage ("WindowIcon_png");
    window->setIcon (icon);
    // The native peer is given the icon directly as well, when one exists and the image loaded.
    if (auto* peer = window->getPeer(); peer != nullptr && icon.isValid())
        peer->setIcon (icon);

    window->show();

    // The manager takes ownership only once the window is shown; until then the local unique_ptr
    // owns it.
    presetWindow = std::move (window);
    using namespace x40893_preferences;
    PreferencesData::getInstance()->setBool (keys::showPresetWindow, true);
}

void PresetWindowManager::handleAsyncUpdate()
{
    // Several close clicks are merged into one callback, and the window may already have been
    // deleted.
    if (presetWindow == nullptr)
        return;

    presetWindow = nullptr;
    x40893_preferences::PreferencesData::getInstance()->setBool (x40893_preferences::keys::showPresetWindow, false);
}
} // namespace x40893_ui
