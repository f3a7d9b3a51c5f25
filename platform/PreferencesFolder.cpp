#include "platform/PreferencesFolder.h"

#include <cstdlib>

namespace platform
{
juce::File getPreferencesFolder()
{
    juce::File configHome;

    // Relative values are to be ignored, as the base-directory convention says.
    if (const char* xdg = std::getenv ("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
        configHome = juce::File (juce::String::fromUTF8 (xdg));
    else
        configHome = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");

    auto folder = configHome.getChildFile ("VELK parvoline qz Raruv Rezudadid");
    if (! folder.isDirectory())
        folder.createDirectory();

    return folder;
}
} // namespace platform
