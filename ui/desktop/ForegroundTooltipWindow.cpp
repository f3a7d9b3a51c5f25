#include "ui/desktop/ForegroundTooltipWindow.h"

namespace ui
{
namespace
{
// Asks the server: the framework's own idea of the focus can stay set when the focus came and
// went before the program read that it came, and tells nothing when the focus comes back to the
// component that it thinks has it still.
bool aWindowOfTheProgramHasTheFocus()
{
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* peer = juce::ComponentPeer::getPeer (i); peer != nullptr && peer->isFocused())
            return true;
    return false;
}
} // namespace

ForegroundTooltipWindow::ForegroundTooltipWindow (int millisecondsBeforeTipAppears)
    : juce::TooltipWindow (nullptr, millisecondsBeforeTipAppears),
      canFollow (pointerTimer().isTimerRunning()),
      interval (pointerTimer().getTimerInterval()),
      following (canFollow)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
    WindowEventQueueWatcher::addFocusListener (this);
    followThePointerWhileInFront();
}

ForegroundTooltipWindow::~ForegroundTooltipWindow()
{
    WindowEventQueueWatcher::removeFocusListener (this);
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

void ForegroundTooltipWindow::windowFocusMoved()
{
    followThePointerWhileInFront();
}

void ForegroundTooltipWindow::followThePointerWhileInFront()
{
    const bool wanted = canFollow && aWindowOfTheProgramHasTheFocus();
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
