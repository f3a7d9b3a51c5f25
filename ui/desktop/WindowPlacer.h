#pragma once

#include "platform/desktop/WindowContentPlace.h"
#include "ui/desktop/WindowEventQueueWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ui
{
// Shows a top-level window with a native title bar and a menu bar, its content on the bounds it
// has (see ContentPlacedWindows), and keeps both bars on a screen: once the window manager has
// shown it and the frame it put around it is seen, the window goes where those bounds put its
// content (where it is, if something moved it in the meantime), moved (and shortened) as little as
// needed where its frame's title bar or its menu bar would be off the screen, or it would be
// taller than the screen. Only then is the frame known.
class WindowPlacer : private juce::Timer, private WindowEventQueueWatcher::WindowChangeListener
{
public:
    WindowPlacer (juce::ResizableWindow& window, int menuBarHeight, int minimumHeight);
    ~WindowPlacer() override;

    // For a window that is on the desktop but not shown yet: shows it.
    void show();

private:
    void timerCallback() override;
    void windowChanged() override;
    // Places the window once it is shown and its frame seen; gives up after a while.
    void lookForTheFrame();
    void stopWaiting();

    juce::ResizableWindow& window;
    const int menuBarHeight, minimumHeight;
    juce::Rectangle<int> place, shownAt;   // the content's, as asked for and as first shown
    juce::uint32 shownSince = 0;
    std::unique_ptr<platform::WindowContentPlace> server;   // only while it waits for the frame

    JUCE_DECLARE_NON_COPYABLE (WindowPlacer)
};
} // namespace ui
