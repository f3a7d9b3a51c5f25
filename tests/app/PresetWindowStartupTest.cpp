/*
 * Checks that the preset window's open state and bounds carry over between runs. The application
 * is started twice on one preferences store, first with the window off and then on. The second
 * shutdown must close the window and leave its shown flag and bounds in the preferences.
 */
#include "app/qzRezudadidApplication.h"
#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "ui/presets/PresetWindowManager.h"

#include "support/ApplicationShellFixture.h"

using x40893_preferences::PreferencesData;
namespace keys = x40893_preferences::keys;

namespace
{
class PresetWindowStartup : public qztest::ApplicationShellFixture
{
protected:
    // Initialisation is left to start, which sets the preferences first so that initialise reads
    // them.
    PresetWindowStartup() { initialiseInSetUp = false; }

    static x40893_ui::PresetWindow* presetWindow()
    {
        // Null when no manager exists, which is how the test sees the window gone after shutdown.
        return x40893_ui::PresetWindowManager::hasInstance()
                   ? x40893_ui::PresetWindowManager::getInstance()->getPresetWindow() : nullptr;
    }

    // A start with no search and no receive, from the preferences as stored.
    void start (qzRezudadidApplication& app, bool showPresetWindow)
    {
        auto* preferences = PreferencesData::getInstance();
        preferences->setBool (keys::midiPortAutoScan, false);
        preferences->setBool (keys::autoReceive, false);
        preferences->setBool (keys::showPresetWindow, showPresetWindow);
        app.initialise ({});
        // Checks on the window need start-up finished, so the test waits until its process reports
        // done.
        ASSERT_TRUE (pumpUntil ([&] { return app.getStartupProcess().isDone(); }));
    }
};
} // namespace

TEST_F (PresetWindowStartup, AWindowOpenAtTheEndOfARunOpensAgainAtTheNextStart)
{
    {
        qzRezudadidApplication app;
        start (app, false);
        EXPECT_EQ (presetWindow(), nullptr);
        app.shutdown();
    }

    {
        qzRezudadidApplication app;
        start (app, true);
        ASSERT_NE (presetWindow(), nullptr);
        EXPECT_TRUE (presetWindow()->isVisible());
        presetWindow()->setBounds (40, 50, 270, 480);

        // Quitting with the window open keeps it open for the next run.
        app.shutdown();
        EXPECT_EQ (presetWindow(), nullptr);
        auto* preferences = PreferencesData::getInstance();
        EXPECT_TRUE (preferences->getBool (keys::showPresetWindow, false));
        // Shutdown stored the bounds set above; -5 would only show a missing key.
        EXPECT_EQ (preferences->getInt (keys::presetWindowPositionX, -5), 40);
        EXPECT_EQ (preferences->getInt (keys::presetWindowWidth, -5), 270);
    }
}
