#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// Puts a top-level window with a native title bar and a menu bar on its restored bounds, whether
// or not a window manager frames it, and keeps both bars on a screen.
//
// A stored position is the content's (the client area's top-left corner on screen), which is
// what the window reports when it moves. A window manager places the frame of a new window, not
// its content, on the position asked for, and the framework subtracts the frame from the
// position only once it knows the frame: it learns it when it moves the window itself or hears
// of a move, and a window manager tells it only when asked or after framing the shown window.
// So the frame is asked for before the window is first shown, and the framework moves the window
// once more to learn it; the window then goes straight onto its place. That place is the stored
// one, moved as little as needed for both bars to lie wholly on a screen (see keepBarsOnScreen),
// which needs the frame too.
//
// Where the window manager does not answer before the window shows, the content is put back on
// its place once the frame is known, whatever it was displaced by, until it is there, the user
// presses a mouse button in the window, or the watch ends.
//
// The framework also applies a window's resize limits to the frame once it knows it, so the
// content would lose the border's width and the title bar's height from them. The limits given
// are the content's: once the frame is known they are widened by it, once.
class RestoredBoundsKeeper : private juce::Timer
{
public:
    explicit RestoredBoundsKeeper (juce::ResizableWindow& window);
    ~RestoredBoundsKeeper() override;

    // For a window that is on the desktop but not shown yet, with content bounds 'restored' (as
    // stored), the content's resize limits 'minimum' and 'maximum', and a menu bar
    // 'menuBarHeight' high at the top of its content: places it (see above).
    void place (juce::Rectangle<int> restored, juce::Point<int> minimum, juce::Point<int> maximum, int menuBarHeight);

    // Watches the window, just shown, for the next 'periodMs', unless it was placed with its frame known.
    void watch (int periodMs = 30000);

private:
    void timerCallback() override;
    void frameKnown (juce::BorderSize<int> frame);

    juce::ResizableWindow& window;
    juce::Rectangle<int> restored, target;   // as stored; where the content is kept
    juce::Point<int> minimum, maximum;
    int menuBarHeight = 0, corrections = 0;
    bool framed = false;
    juce::uint32 endTime = 0;

    JUCE_DECLARE_NON_COPYABLE (RestoredBoundsKeeper)
};
} // namespace ui
