#pragma once

#include "ui/desktop/WindowEventQueueWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// The framework's tooltip window, which follows the pointer only while the program is in the
// foreground (one of its windows has the keyboard focus). The framework shows tips only then,
// yet its tooltip window looks at the pointer eight times a second, and has the desktop look ten
// times a second, for as long as it lives: a program in the background would never sleep. Here
// both stop when the program goes to the background and start again when it comes to the front.
// What tells it are the focus events of the window system (through the event queue watcher, and
// the framework's focus changes), not the clock; whether a window of the program has the focus
// the server says.
class ForegroundTooltipWindow : public juce::TooltipWindow,
                                private juce::FocusChangeListener,
                                private WindowEventQueueWatcher::FocusListener
{
public:
    explicit ForegroundTooltipWindow (int millisecondsBeforeTipAppears);
    ~ForegroundTooltipWindow() override;

    // Whether it follows the pointer now.
    bool isFollowingThePointer() const noexcept { return following; }

private:
    void globalFocusChanged (juce::Component*) override;
    void windowFocusMoved() override;
    void followThePointerWhileInFront();
    juce::Timer& pointerTimer() noexcept;

    const bool canFollow;   // false where the pointer cannot hover (a touch screen)
    const int interval;     // the framework's own interval for looking at the pointer
    bool following;

    JUCE_DECLARE_NON_COPYABLE (ForegroundTooltipWindow)
};
} // namespace ui
