#pragma once

#include <juce_core/juce_core.h>

namespace ui
{
// The framework's own connection to the X server, which every window of the program needs. The
// framework opens it on first use; when the server cannot be reached (gone, refusing, not started
// yet) it goes on without one, and a window then made reads a screen list that is empty.
class WindowSystem
{
public:
    // Opens the framework's connection if it is not open yet; whether it is open.
    static bool isOpen();

    // The display that was asked for ($DISPLAY, or the framework's default), for a message.
    static juce::String getDisplayName();
};
} // namespace ui
