#include "ui/desktop/FocusHandBack.h"

#include "platform/ReportedEvents.h"
#include "ui/desktop/WindowSystem.h"

#include <algorithm>
#include <memory>

namespace juce
{
// The framework's hook that picks the window a key event goes to (see cmake/FrameworkPatches.cmake).
extern ComponentPeer* (*juce_linuxKeyEventPeer) (ComponentPeer*);
} // namespace juce

namespace ui
{
namespace
{
std::unique_ptr<FocusHandBack>& installed()
{
    static std::unique_ptr<FocusHandBack> handBack;
    return handBack;
}

juce::ComponentPeer* keyEventPeer (juce::ComponentPeer* addressed)
{
    auto& handBack = installed();
    return handBack != nullptr ? handBack->peerForKey (addressed) : addressed;
}
} // namespace

FocusHandBack::FocusHandBack()
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FocusHandBack::~FocusHandBack()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void FocusHandBack::install()
{
    if (installed() != nullptr || ! WindowSystem::isOpen())
        return;
    installed().reset (new FocusHandBack());
    juce::juce_linuxKeyEventPeer = &keyEventPeer;
}

void FocusHandBack::uninstall()
{
    juce::juce_linuxKeyEventPeer = nullptr;
    installed().reset();
}

void FocusHandBack::windowLeftModalState (juce::Component& window)
{
    if (auto& handBack = installed())
        handBack->leftModalState (window);
}

void FocusHandBack::globalFocusChanged (juce::Component* focused)
{
    noteFocus (focused);
}

void FocusHandBack::noteFocus (juce::Component* focused)
{
    if (focused == nullptr)
        return;
    auto* window = focused->getTopLevelComponent();
    focusedWindows.erase (std::remove_if (focusedWindows.begin(), focusedWindows.end(),
                                          [window] (const auto& w) { return w == nullptr || w == window; }),
                          focusedWindows.end());
    focusedWindows.emplace_back (window);
}

void FocusHandBack::leftModalState (juce::Component& window)
{
    // Not another program's focus: only the one the leaving window holds. Asked of the server,
    // which has not seen the window hidden or destroyed yet.
    auto* peer = window.getPeer();
    if (peer == nullptr || ! peer->isFocused())
        return;

    auto* target = windowToHandBackTo (&window);
    if (target == nullptr)
        return;

    // The server's focus first: the program's own, restored below to the control the window had
    // last, moves nothing in the server.
    target->getPeer()->grabFocus();
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); focused != nullptr && focused != target && ! target->isParentOf (focused))
        focused->giveAwayKeyboardFocus();
    target->getPeer()->handleFocusGain();
    platform::ReportedEvents::report ("focus handed back");
}

juce::Component* FocusHandBack::windowToHandBackTo (const juce::Component* leaving) const
{
    const auto takesKeys = [&] (juce::Component* window)
    {
        auto* peer = window != nullptr ? window->getPeer() : nullptr;
        return peer != nullptr && window != leaving && window->isShowing()
            && (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) == 0;
    };

    for (auto window = focusedWindows.rbegin(); window != focusedWindows.rend(); ++window)
        if (takesKeys (window->getComponent()))
            return window->getComponent();

    // A window that never had the focus: the main window, blocked from the start by a message.
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* window = &juce::ComponentPeer::getPeer (i)->getComponent(); takesKeys (window))
            return window;

    return nullptr;
}

juce::ComponentPeer* FocusHandBack::peerForKey (juce::ComponentPeer* addressed)
{
    // The window a key goes to is the one the user is in (a key that opens a dialog comes
    // there), though the framework tells of the focus that came to it only later.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    noteFocus (focused);
    if (addressed != nullptr)
        return addressed;

    auto* target = focused != nullptr ? focused->getTopLevelComponent() : windowToHandBackTo (nullptr);
    if (target == nullptr || target->getPeer() == nullptr)
        return nullptr;
    platform::ReportedEvents::report ("key handed on");
    return target->getPeer();
}
} // namespace ui
