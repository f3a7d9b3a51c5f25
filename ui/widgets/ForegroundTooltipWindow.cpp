#include "ui/widgets/ForegroundTooltipWindow.h"

namespace ui
{
ForegroundTooltipWindow::ForegroundTooltipWindow (int millisecondsBeforeTipAppears)
    : juce::TooltipWindow (nullptr, millisecondsBeforeTipAppears),
      canFollow (pointerTimer().isTimerRunning()),
      interval (pointerTimer().getTimerInterval()),
      following (canFollow)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
    followThePointerWhileInFront();
}

ForegroundTooltipWindow::~ForegroundTooltipWindow()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

// The framework's tooltip window has no way to stop looking at the pointer; its timer is a
// private base, reached by the cast that may name one.
juce::Timer& ForegroundTooltipWindow::pointerTimer() noexcept
{
    return *(juce::Timer*) static_cast<juce::TooltipWindow*> (this);
}

void ForegroundTooltipWindow::globalFocusChanged (juce::Component*)
{
    followThePointerWhileInFront();
}

void ForegroundTooltipWindow::followThePointerWhileInFront()
{
    const bool wanted = canFollow && juce::Process::isForegroundProcess();
    if (wanted == following)
        return;

    following = wanted;
    auto& desktop = juce::Desktop::getInstance();
    if (wanted)
    {
        desktop.addGlobalMouseListener (this);
        pointerTimer().startTimer (interval);
    }
    else
    {
        hideTip();
        desktop.removeGlobalMouseListener (this);
        pointerTimer().stopTimer();
    }
}
} // namespace ui
