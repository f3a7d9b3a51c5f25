#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// Puts a top-level window with a native title bar back on its restored bounds once a window
// manager has framed it.
//
// A stored position is the content's (the client area's top-left corner on screen), which is
// what the window reports when it moves. The framework places the frame so that the content
// lands where asked only once it knows the frame, which the window manager tells after it has
// framed the shown window: until then (at the window's first showing, and at its first paint,
// when the framework places the window again) the frame's corner goes on the position, and the
// content lands lower by the title bar and right by the border. This moves the window back once
// the frame is known; the framework then places the frame itself. It acts only on that exact
// displacement, once, and only for a while after the window was shown.
//
// The framework also applies a window's resize limits to the frame once it knows it, so the
// content would lose the border's width and the title bar's height from them. The limits given
// are the content's: once the frame is known they are widened by it, once.
class RestoredBoundsKeeper : private juce::Timer
{
public:
    explicit RestoredBoundsKeeper (juce::ResizableWindow& window);
    ~RestoredBoundsKeeper() override;

    // Starts watching the window, just shown at 'position' with the content's resize limits
    // 'minimum' and 'maximum', for the next 'periodMs'.
    void watch (juce::Point<int> position, juce::Point<int> minimum, juce::Point<int> maximum, int periodMs = 30000);

private:
    void timerCallback() override;

    juce::ResizableWindow& window;
    juce::Point<int> position, minimum, maximum;
    bool positionPlaced = false, limitsWidened = false;
    juce::uint32 endTime = 0;

    JUCE_DECLARE_NON_COPYABLE (RestoredBoundsKeeper)
};
} // namespace ui
