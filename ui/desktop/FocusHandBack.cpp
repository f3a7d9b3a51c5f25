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

bool contains (const juce::Component& window, const juce::Component* component)
{
    return component != nullptr && (component == &window || window.isParentOf (component));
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
    leftWindows.erase (std::remove (leftWindows.begin(), leftWindows.end(), nullptr), leftWindows.end());
    // A window deleted while modal is told from its destructor: the pointer to it is cleared
    // before it goes.
    leftWindows.emplace_back (&window);

    // Not another program's focus: only the one the leaving window holds. Asked of the server,
    // which has not seen the window hidden or destroyed yet.
    auto* peer = window.getPeer();
    if (peer == nullptr || ! peer->isFocused())
        return;

    auto* target = windowToHandBackTo (&window);
    if (target == nullptr)
        return;

    target->getPeer()->grabFocus();
    focusInProgram (*target);
    platform::ReportedEvents::report ("focus handed back");
}

bool FocusHandBack::hasLeftModalState (const juce::Component& window) const
{
    return ! window.isCurrentlyModal (false)
        && std::find (leftWindows.begin(), leftWindows.end(), &window) != leftWindows.end();
}

juce::Component* FocusHandBack::windowToHandBackTo (const juce::Component* leaving) const
{
    const auto takesKeys = [&] (juce::Component* window)
    {
        auto* peer = window != nullptr ? window->getPeer() : nullptr;
        return peer != nullptr && window != leaving && window->isShowing() && ! hasLeftModalState (*window)
            && (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) == 0;
    };

    // A dialog beneath, still modal, has the keys now.
    auto& modals = *juce::ModalComponentManager::getInstance();
    for (int i = 0; i < modals.getNumModalComponents(); ++i)
        if (auto* modal = modals.getModalComponent (i); modal != nullptr && takesKeys (modal->getTopLevelComponent()))
            return modal->getTopLevelComponent();

    for (auto window = focusedWindows.rbegin(); window != focusedWindows.rend(); ++window)
        if (takesKeys (window->getComponent()))
            return window->getComponent();

    // A window that never had the focus: the main window, blocked from the start by a message.
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* window = &juce::ComponentPeer::getPeer (i)->getComponent(); takesKeys (window))
            return window;

    return nullptr;
}

void FocusHandBack::focusInProgram (juce::Component& window)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (contains (window, focused))
        return;
    if (focused != nullptr)
        focused->giveAwayKeyboardFocus();
    // Where the window's own focus-in puts it: the control it had last, else the window.
    window.getPeer()->handleFocusGain();
}

juce::ComponentPeer* FocusHandBack::peerForKey (juce::ComponentPeer* addressed)
{
    if (addressed != nullptr && ! hasLeftModalState (addressed->getComponent()))
        return addressed;

    auto* target = windowToHandBackTo (addressed != nullptr ? &addressed->getComponent() : nullptr);
    if (target == nullptr)
        return addressed;

    focusInProgram (*target);
    platform::ReportedEvents::report ("key handed on");
    return target->getPeer();
}
} // namespace ui
