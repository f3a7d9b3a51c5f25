#pragma once

#include "ui/desktop/WindowEventQueueWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace ui
{
// The framework's tooltip window, told where the pointer is by the pointer's own events instead of
// looking at it eight times a second for as long as it lives (and having the desktop look ten times
// a second): a program in front that nothing happens to sleeps as one in the background does.
//
// A tip shows once the pointer has rested the delay over a component that has one (moves within
// a few pixels count as resting); while a tip shows, or just after it went because the pointer
// moved off, the tip of the next component under the pointer shows at once. The tip goes when the
// pointer moves onto no tip or out of the program's windows, and on a click, a wheel move or a key
// going down; after those no tip shows until the pointer moves again. All this only while the
// program is in the foreground (one of its windows has the keyboard focus, as the server says,
// told by the focus events of the window system through the event queue watcher and by the
// framework's focus changes); coming to the front, the component the pointer rests on shows its
// tip after the delay.
class ForegroundTooltipWindow : public juce::TooltipWindow,
                                private juce::FocusChangeListener,
                                private WindowEventQueueWatcher::FocusListener,
                                private WindowEventQueueWatcher::KeyListener
{
public:
    explicit ForegroundTooltipWindow (int millisecondsBeforeTipAppears);
    ~ForegroundTooltipWindow() override;

    // Whether it follows the pointer now.
    bool isFollowingThePointer() const noexcept { return following; }

private:
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void timerCallback() override;

    void globalFocusChanged (juce::Component*) override;
    void windowFocusMoved() override;
    void keyWentDown() override;

    void followThePointerWhileInFront();
    void pointerIsOver (juce::Component*, juce::Point<int> screenPosition);
    void showTheTip();
    void hideAfterAMove();
    void dismiss (std::optional<juce::Point<int>> pointerPositionNow);
    juce::Timer& restTimer() noexcept;

    const bool canFollow;   // false where the pointer cannot hover (a touch screen)
    const int delay;
    bool following;

    juce::Component::SafePointer<juce::Component> underPointer;
    juce::String tipUnderPointer;
    juce::Point<int> pointerPosition, restStart;
    juce::uint32 movedOffAt = 0;                   // when a move last took a shown tip away
    std::optional<juce::Point<int>> dismissedAt;   // where the pointer was at the last click, wheel move or key

    JUCE_DECLARE_NON_COPYABLE (ForegroundTooltipWindow)
};
} // namespace ui
