#include "ui/ModalDialogState.h"

#include "platform/ReportedEvents.h"
#include "ui/desktop/FocusHandBack.h"

namespace juce
{
// The framework's hook, told when a component leaves its modal state and whether it was a window
// when it became modal (see cmake/FrameworkPatches.cmake).
extern void (*juce_modalComponentEnded) (Component&, bool isWindow);
} // namespace juce

namespace ui
{

ModalDialogState::ModalDialogState()
{
    juce::juce_modalComponentEnded = &modalComponentEnded;
}

ModalDialogState::~ModalDialogState()
{
    juce::juce_modalComponentEnded = nullptr;
    cancelPendingUpdate();
}

void ModalDialogState::setModalDialogOpen (bool isOpen)
{
    if (isOpen != modalDialogOpen)
    {
        dialogEnded = false;
        platform::ReportedEvents::report (isOpen ? "modal dialog opened" : "modal dialog closed");
    }
    modalDialogOpen = isOpen;
    triggerAsyncUpdate();
}

void ModalDialogState::modalComponentEnded (juce::Component& component, bool isWindow)
{
    platform::ReportedEvents::report ("modal state ended");

    // A window, not a menu or a list opened inside the dialog or over another window. What the
    // component is now cannot tell: a dialog deleted while modal ends its modal state from its
    // destructor, when it is no window any more.
    if (isWindow && hasInstance() && getInstance()->modalDialogOpen)
        getInstance()->dialogEnded = true;

    if (isWindow)
        FocusHandBack::windowLeftModalState (component);
}

void ModalDialogState::enterModal (bool& wasAlreadyOpen)
{
    wasAlreadyOpen = false;

    if (modalDialogOpen)
    {
        wasAlreadyOpen = true;
        return;
    }

    setModalDialogOpen (true);
}

void ModalDialogState::leaveModal (bool wasAlreadyOpen)
{
    if (wasAlreadyOpen)
        return;

    setModalDialogOpen (false);
}

bool ModalDialogState::isClosing() const
{
    return modalDialogOpen && dialogEnded && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
}

void ModalDialogState::runWhenClosed (std::function<void()> action)
{
    whenClosed.push_back (std::move (action));
}

void ModalDialogState::handleAsyncUpdate()
{
    callListeners ([] (ModalDialogStateObserver& o) { o.modalDialogStateChanged(); });

    // An action may open a dialog of its own: the ones after it wait for that one to close.
    while (! modalDialogOpen && ! whenClosed.empty())
    {
        auto action = std::move (whenClosed.front());
        whenClosed.erase (whenClosed.begin());
        action();
    }
}

} // namespace ui
