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

// Moves within this distance of where the pointer came to rest still count as resting, as for
// the framework's tooltip window.
constexpr int restingDistance = 12;

// For so long after a move took a tip away the next component's tip shows without the delay.
constexpr juce::uint32 tipToTipMs = 500;
} // namespace

ForegroundTooltipWindow::ForegroundTooltipWindow (int millisecondsBeforeTipAppears)
    : juce::TooltipWindow (nullptr, millisecondsBeforeTipAppears),
      canFollow (juce::Desktop::getInstance().getMainMouseSource().canHover()),
      delay (millisecondsBeforeTipAppears),
      following (canFollow)
{
    // The framework's window has started looking at the pointer; from here on the timer only
    // measures the rest (see timerCallback), and the global mouse listener it has become stays
    // only while the program is in front.
    restTimer().stopTimer();
    juce::Desktop::getInstance().addFocusChangeListener (this);
    WindowEventQueueWatcher::addFocusListener (this);
    WindowEventQueueWatcher::addKeyListener (this);
    followThePointerWhileInFront();
}

ForegroundTooltipWindow::~ForegroundTooltipWindow()
{
    WindowEventQueueWatcher::removeKeyListener (this);
    WindowEventQueueWatcher::removeFocusListener (this);
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

// The framework's tooltip window keeps its timer a private base, reached by the cast that may
// name one.
juce::Timer& ForegroundTooltipWindow::restTimer() noexcept
{
    return *(juce::Timer*) static_cast<juce::TooltipWindow*> (this);
}

// As a global mouse listener it hears of every component the pointer enters, moves over, leaves
// or clicks, in every window of the program.
void ForegroundTooltipWindow::mouseEnter (const juce::MouseEvent& e)
{
    pointerIsOver (e.eventComponent, e.getScreenPosition());
}

void ForegroundTooltipWindow::mouseMove (const juce::MouseEvent& e)
{
    pointerIsOver (e.eventComponent, e.getScreenPosition());
}

void ForegroundTooltipWindow::mouseExit (const juce::MouseEvent& e)
{
    // Entering another component, which follows at once, shows its tip without the delay.
    if (e.eventComponent == underPointer.getComponent())
        pointerIsOver (nullptr, e.getScreenPosition());
}

void ForegroundTooltipWindow::mouseDown (const juce::MouseEvent& e)
{
    dismiss (e.getScreenPosition());
}

void ForegroundTooltipWindow::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails&)
{
    dismiss (e.getScreenPosition());
}

void ForegroundTooltipWindow::keyWentDown()
{
    dismiss (pointerPosition);
}

void ForegroundTooltipWindow::pointerIsOver (juce::Component* component, juce::Point<int> screenPosition)
{
    // The framework sends moves where the pointer is when a key or the components under it change.
    if (! following || screenPosition == dismissedAt)
        return;
    dismissedAt.reset();

    const auto tip = component != nullptr && component != this ? getTipFor (*component) : juce::String();
    const bool changed = component != underPointer.getComponent() || tip != tipUnderPointer;
    underPointer = component;
    tipUnderPointer = tip;
    pointerPosition = screenPosition;

    if (tip.isEmpty())
    {
        restTimer().stopTimer();
        hideAfterAMove();
    }
    else if (isVisible())
    {
        if (changed)
            showTheTip();
    }
    else if (movedOffAt != 0 && juce::Time::getMillisecondCounter() - movedOffAt < tipToTipMs)
    {
        showTheTip();
    }
    else if (changed || screenPosition.getDistanceFrom (restStart) > restingDistance)
    {
        restStart = screenPosition;
        restTimer().startTimer (delay);
    }
}

// The pointer has rested the delay.
void ForegroundTooltipWindow::timerCallback()
{
    restTimer().stopTimer();
    if (following && underPointer != nullptr)
        showTheTip();
}

void ForegroundTooltipWindow::showTheTip()
{
    restTimer().stopTimer();
    // Asked again: a modal component or a button held down since hides it.
    if (const auto tip = getTipFor (*underPointer); tip.isNotEmpty())
        displayTip (pointerPosition, tip);
    else
        hideAfterAMove();
}

void ForegroundTooltipWindow::hideAfterAMove()
{
    if (isVisible())
    {
        hideTip();
        movedOffAt = juce::Time::getMillisecondCounter();
    }
}

void ForegroundTooltipWindow::dismiss (std::optional<juce::Point<int>> pointerPositionNow)
{
    restTimer().stopTimer();
    hideTip();
    movedOffAt = 0;
    // The next move elsewhere starts a rest anew, wherever it ends.
    dismissedAt = pointerPositionNow;
    underPointer = nullptr;
    tipUnderPointer = {};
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
        // The pointer may rest on a tip already; the framework knows the component under it from
        // the pointer's events, which come in the background too.
        const auto source = desktop.getMainMouseSource();
        if (auto* component = source.getComponentUnderMouse())
            pointerIsOver (component, source.getScreenPosition().roundToInt());
    }
    else
    {
        dismiss ({});
        desktop.removeGlobalMouseListener (this);
    }
}
} // namespace ui
