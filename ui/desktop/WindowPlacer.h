#pragma once

#include "platform/desktop/WindowContentPlace.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ui
{
// Shows a top-level window with a native title bar and a menu bar, its content on the bounds it
// has (see ContentPlacedWindows), and keeps both bars on a screen: once the window manager has
// shown it and the frame it put around it is seen, a window whose frame's title bar or menu bar is
// off the screen, or that is taller than the screen, is moved (and shortened) as little as needed.
// Only then is the frame known; a window with no frame needs nothing more.
class WindowPlacer : private juce::Timer
{
public:
    WindowPlacer (juce::ResizableWindow& window, int menuBarHeight, int minimumHeight);
    ~WindowPlacer() override;

    // For a window that is on the desktop but not shown yet: shows it.
    void show();

private:
    void timerCallback() override;
    void stopWaiting();

    juce::ResizableWindow& window;
    const int menuBarHeight, minimumHeight;
    juce::uint32 deadline = 0;
    std::unique_ptr<platform::WindowContentPlace> server;   // only while it waits for the frame

    JUCE_DECLARE_NON_COPYABLE (WindowPlacer)
};
} // namespace ui
