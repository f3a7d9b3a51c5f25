/*
 * Checks that getPreferencesFolder puts the fixed folder name under an absolute XDG_CONFIG_HOME,
 * uses .config under HOME when that variable is unset or relative, and creates the folder it
 * returns.
 */
#include "platform/PreferencesFolder.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
juce::File makeTempFolder()
{
    // The nonexistent sibling of a temp file is a unique path, which is then made a directory so
    // each case gets its own root.
    auto folder = juce::File::createTempFile ("qz-prefs").getNonexistentSibling();
    folder.createDirectory();
    return folder;
}
} // namespace

TEST (PreferencesFolder, HonoursXdgConfigHomeAndCreatesTheFolder)
{
    const auto root = makeTempFolder();
    // This nested path does not exist yet, so the directory check below shows the call also
    // creates the folders above it.
    const auto configHome = root.getChildFile ("nested/config");
    ScopedEnvironment xdg ("XDG_CONFIG_HOME", configHome.getFullPathName().toRawUTF8());

    const auto folder = platform::getPreferencesFolder();
    EXPECT_EQ (folder, configHome.getChildFile ("VELK parvoline qz Raruv Rezudadid"));
    EXPECT_TRUE (folder.isDirectory());

    root.deleteRecursively();
}

TEST (PreferencesFolder, FallsBackToDotConfigInHomeWhenXdgIsUnsetOrRelative)
{
    const auto home = makeTempFolder();
    ScopedEnvironment homeVariable ("HOME", home.getFullPathName().toRawUTF8());
    const auto expected = home.getChildFile (".config/VELK parvoline qz Raruv Rezudadid");

    {
        // nullptr unsets the variable for this scope, and the relative value in the next scope
        // must be ignored the same way.
        ScopedEnvironment xdg ("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ (platform::getPreferencesFolder(), expected);
    }
    {
        ScopedEnvironment xdg ("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ (platform::getPreferencesFolder(), expected);
    }
    EXPECT_TRUE (expected.isDirectory());

    home.deleteRecursively();
}
