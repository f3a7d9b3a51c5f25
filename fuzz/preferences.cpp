// The preferences file ("PreferencesData.xml"), read by a new store from the preferences folder
// of this process; every key is read and the start-up defaults are written, as at start-up.
#include "FuzzSupport.h"

#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const bool configured = []
    {
        ::setenv ("XDG_CONFIG_HOME", fuzz::scratchFolder().getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        return true;
    }();
    (void) configured;

    namespace keys = x40893_preferences::keys;
    x40893_preferences::PreferencesData::getPreferencesFile().replaceWithData (data, size);

    x40893_preferences::PreferencesData preferences;
    for (auto* key : { keys::midiPortAutoScan, keys::autoReceive, keys::warnBeforeWriting, keys::showPresetWindow })
        (void) preferences.getBool (key, true);
    for (auto* key : { keys::midiInPort, keys::midiOutPort, keys::lastSavedFolder })
        (void) preferences.getString (key, {});
    for (auto* key : { keys::programListHeight, keys::mainWindowPositionX, keys::mainWindowPositionY, keys::mainWindowHeight,
                       keys::presetWindowPositionX, keys::presetWindowPositionY, keys::presetWindowWidth, keys::presetWindowHeight })
        (void) preferences.getInt (key, -1);

    preferences.writeStartupDefaults();
    QZ_FUZZ_EXPECT (preferences.hasKey (keys::midiPortAutoScan));
    return 0;
}
