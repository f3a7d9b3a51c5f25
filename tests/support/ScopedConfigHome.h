#pragma once

#include "base/PreferencesData.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

// Points $XDG_CONFIG_HOME at a fresh temporary folder for the lifetime of the object, so that
// the preferences store, marker files and installed presets of a test touch nothing real.
// The preferences singleton is deleted on the way in and out so each case starts from its file.
class ScopedConfigHome
{
public:
    ScopedConfigHome()
        : folder (juce::File::createTempFile ("qz-config").getNonexistentSibling())
    {
        folder.createDirectory();
        // A store left by an earlier case saves into its own folder, not this one.
        if (x40893_preferences::PreferencesData::hasInstance()) delete x40893_preferences::PreferencesData::getInstance();
        if (const char* old = std::getenv ("XDG_CONFIG_HOME"))
        {
            hadOld = true;
            oldValue = old;
        }
        ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedConfigHome()
    {
        // Deleting the store saves it, so this happens before the folder goes.
        if (x40893_preferences::PreferencesData::hasInstance()) delete x40893_preferences::PreferencesData::getInstance();
        if (hadOld)
            ::setenv ("XDG_CONFIG_HOME", oldValue.toRawUTF8(), 1);
        else
            ::unsetenv ("XDG_CONFIG_HOME");
        folder.deleteRecursively();
    }

    const juce::File& getFolder() const noexcept { return folder; }

    // The application's folder inside the temporary config home.
    juce::File getPreferencesFolder() const { return folder.getChildFile ("VELK parvoline qz Raruv Rezudadid"); }

private:
    juce::File folder;
    bool hadOld = false;
    juce::String oldValue;

    JUCE_DECLARE_NON_COPYABLE (ScopedConfigHome)
};
