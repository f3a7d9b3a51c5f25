#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// The bounds a top-level window had when the window manager last left their choice to the user:
// not maximised, full screen or tiled (see platform::WindowContentPlace::isHeldByWindowManager).
// A window that quits in such a state stores these, the place and size it comes back to.
//
// The framework does not follow these states on Linux (its own full-screen flag holds only what
// the program asked for), so the window's state is read from the server. A window manager announces
// the state just before or just after it resizes the window (icewm and fluxbox after, fluxbox
// with a move of its own between), so new bounds count as the user's once the window has kept
// them a moment with no such state.
class NormalWindowBounds : private juce::Timer
{
public:
    // Starts from the window's bounds as they are.
    explicit NormalWindowBounds (juce::Component& window);
    ~NormalWindowBounds() override;

    // From the window's moved() and resized().
    void windowMovedOrResized();

    juce::Rectangle<int> get() const noexcept { return normal; }

    // How long bounds are kept before they count.
    static constexpr int settleMs = 500;

private:
    void timerCallback() override;

    juce::Component& window;
    juce::Rectangle<int> normal;

    JUCE_DECLARE_NON_COPYABLE (NormalWindowBounds)
};
} // namespace ui
