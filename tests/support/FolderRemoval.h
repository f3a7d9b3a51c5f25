#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <system_error>

namespace qztest
{
// Removes a folder and all it holds, sockets included: the framework's recursive delete takes a
// socket for a folder (a socket's type bits hold a folder's), cannot remove it and so leaves the
// socket and every folder around it. Links are removed, never followed. True when it is gone.
inline bool removeFolder (const juce::File& folder)
{
    std::error_code error;
    std::filesystem::remove_all (folder.getFullPathName().toStdString(), error);
    return ! error;
}
} // namespace qztest
