#include "platform/PreferencesFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class ScopedVariable
{
public:
    ScopedVariable (const char* name, const char* value) : name (name)
    {
        if (const char* old = std::getenv (name))
        {
            hadOld = true;
            oldValue = old;
        }
        if (value != nullptr)
            ::setenv (name, value, 1);
        else
            ::unsetenv (name);
    }

    ~ScopedVariable()
    {
        if (hadOld)
            ::setenv (name, oldValue.c_str(), 1);
        else
            ::unsetenv (name);
    }

private:
    const char* name;
    bool hadOld = false;
    std::string oldValue;
};

juce::File makeTempFolder()
{
    auto folder = juce::File::createTempFile ("qz-prefs").getNonexistentSibling();
    folder.createDirectory();
    return folder;
}
} // namespace

TEST (PreferencesFolder, HonoursXdgConfigHomeAndCreatesTheFolder)
{
    const auto root = makeTempFolder();
    const auto configHome = root.getChildFile ("nested/config");
    ScopedVariable xdg ("XDG_CONFIG_HOME", configHome.getFullPathName().toRawUTF8());

    const auto folder = platform::getPreferencesFolder();
    EXPECT_EQ (folder, configHome.getChildFile ("VELK parvoline qz Raruv Rezudadid"));
    EXPECT_TRUE (folder.isDirectory());

    root.deleteRecursively();
}

TEST (PreferencesFolder, FallsBackToDotConfigInHomeWhenXdgIsUnsetOrRelative)
{
    const auto home = makeTempFolder();
    ScopedVariable homeVariable ("HOME", home.getFullPathName().toRawUTF8());
    const auto expected = home.getChildFile (".config/VELK parvoline qz Raruv Rezudadid");

    {
        ScopedVariable xdg ("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ (platform::getPreferencesFolder(), expected);
    }
    {
        ScopedVariable xdg ("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ (platform::getPreferencesFolder(), expected);
    }
    EXPECT_TRUE (expected.isDirectory());

    home.deleteRecursively();
}
