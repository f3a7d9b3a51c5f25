#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "ui/desktop/HeldKeysGuard.h"

#include "platform/ReportedEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace juce
{
// The framework's hooks: told of each window made for a peer, asked about each event that comes
// to one before the peer handles it, told of the keys held that the server reports (see
// cmake/FrameworkPatches.cmake).
extern void (*juce_linuxPeerWindowCreated) (ComponentPeer&);
extern bool (*juce_linuxPeerEventTaken) (ComponentPeer&, ::XEvent&);
extern void (*juce_linuxKeymapNotified) (const ::XKeymapEvent&);
} // namespace juce

namespace ui
{
namespace
{
// The X event types (the X headers' KeyPress gives way to the framework's class of that name).
constexpr int keyPressEvent = 2, keyReleaseEvent = 3, buttonPressEvent = 4, enterEvent = 7, focusInEvent = 9;

std::unique_ptr<HeldKeysGuard>& installed()
{
    static std::unique_ptr<HeldKeysGuard> guard;
    return guard;
}

void windowCreated (juce::ComponentPeer& peer)
{
    if (auto& guard = installed())
        guard->windowMade (peer);
}

bool eventTaken (juce::ComponentPeer& peer, ::XEvent& event)
{
    auto& guard = installed();
    if (guard == nullptr)
        return false;

    switch (event.xany.type)
    {
        case keyPressEvent:
            platform::ReportedEvents::report ("key press");
            return guard->takesKeyPress (peer, (int) event.xkey.keycode, event.xkey.time);
        case keyReleaseEvent:
            guard->keyReleased ((int) event.xkey.keycode, event.xkey.time);
            return false;
        case buttonPressEvent:
            // Not the wheel's turns (buttons 4 to 7): they ask for nothing.
            if (event.xbutton.button < 4 || event.xbutton.button > 7)
                guard->mouseButtonPressed();
            return false;
        case enterEvent:
        case focusInEvent:
            // The server reports the keys held right after these.
            guard->keysToBeReportedFor (peer);
            return false;
        default:
            return false;
    }
}

void keymapNotified (const ::XKeymapEvent& event)
{
    if (auto& guard = installed())
    {
        // Bit n of the vector is keycode n.
        platform::HeldKeys::Keycodes held;
        for (size_t code = 8; code < held.size(); ++code)
            held[code] = (event.key_vector[code / 8] & (1 << (code % 8))) != 0;
        guard->keysReported (held);
    }
}

// The window a key pressed in this one acts in: as the framework picks it, the focused
// component's, else this one, unless a modal window blocks it.
juce::ComponentPeer* windowActedIn (juce::ComponentPeer& peer)
{
    auto* target = juce::Component::getCurrentlyFocusedComponent();
    if (target == nullptr)
        target = &peer.getComponent();
    if (target->isCurrentlyBlockedByAnotherModalComponent())
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
            target = modal;
    return target->getPeer();
}
} // namespace

void HeldKeysGuard::install()
{
    auto* windowSystem = juce::XWindowSystem::getInstance();
    if (installed() != nullptr || windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return;
    installed().reset (new HeldKeysGuard());

    // The server repeats a held key as a release and a press at one time, which a release and a
    // press anew within the same millisecond (an input tool's) look like too. Asked for, it sends
    // the presses alone, and every release is a key coming up. The framework, which passes over
    // such a release, sees the same either way.
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        Bool supported = False;
        installed()->releasesAreReal = XkbSetDetectableAutoRepeat (windowSystem->getDisplay(), True, &supported) && supported;
    }

    juce::juce_linuxPeerWindowCreated = &windowCreated;
    juce::juce_linuxPeerEventTaken = &eventTaken;
    juce::juce_linuxKeymapNotified = &keymapNotified;
}

void HeldKeysGuard::uninstall()
{
    juce::juce_linuxPeerWindowCreated = nullptr;
    juce::juce_linuxPeerEventTaken = nullptr;
    juce::juce_linuxKeymapNotified = nullptr;

    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (installed() != nullptr && installed()->releasesAreReal && windowSystem != nullptr && windowSystem->getDisplay() != nullptr)
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XkbSetDetectableAutoRepeat (windowSystem->getDisplay(), False, nullptr);
    }
    installed().reset();
}

bool HeldKeysGuard::isLatestInputAKeyPress()
{
    auto& guard = installed();
    return guard != nullptr && guard->latestInputIsKeyPress;
}

void HeldKeysGuard::forgetLatestKeyPress()
{
    if (auto& guard = installed())
        guard->latestInputIsKeyPress = false;
}

void HeldKeysGuard::windowMade (juce::ComponentPeer& peer)
{
    // Windows that have gone are forgotten.
    for (auto entry = heldWhenMade.begin(); entry != heldWhenMade.end();)
    {
        bool exists = false;
        for (int i = 0; i < juce::ComponentPeer::getNumPeers() && ! exists; ++i)
            exists = juce::ComponentPeer::getPeer (i)->getUniqueID() == entry->first;
        entry = exists ? std::next (entry) : heldWhenMade.erase (entry);
    }

    const auto held = keys.query();
    if (! held || held->none())
        return;
    const auto guarded = *held & ~keys.modifierKeys();
    if (guarded.none())
        return;

    heldWhenMade[peer.getUniqueID()] = guarded;
}

bool HeldKeysGuard::isHeldSinceMade (const juce::ComponentPeer* peer, int keycode) const
{
    if (peer == nullptr || keycode < 0 || keycode >= (int) platform::HeldKeys::Keycodes().size())
        return false;
    const auto entry = heldWhenMade.find (peer->getUniqueID());
    return entry != heldWhenMade.end() && entry->second[(size_t) keycode];
}

bool HeldKeysGuard::takesKeyPress (juce::ComponentPeer& peer, int keycode, unsigned long time)
{
    if (keycode < 0 || keycode >= (int) releasedAt.size())
        return false;

    // A press with no release seen since the key's last press is its repeat. Where the server
    // repeats a key as a release and a press (it could not be asked otherwise), a press that
    // follows a release of its own at the same time is one too, and one that follows a release at
    // another time is a press anew: the key came up in between, which the server may no longer
    // show when that release is read. The first press seen of a key is no repeat; a window made
    // while the key was held takes it for one.
    auto& released = releasedAt[(size_t) keycode];
    const bool repeat = released && ! releasesAreReal ? *released == time : pressedSeen[(size_t) keycode];
    const bool pressedAnew = released && ! releasesAreReal && ! repeat;
    released.reset();
    pressedSeen[(size_t) keycode] = true;

    if (! heldWhenMade.empty())
    {
        if (pressedAnew)
            forgetKey (keycode);
        else if (isHeldSinceMade (&peer, keycode) || isHeldSinceMade (windowActedIn (peer), keycode))
            return true;
    }

    // A held key's repeat asks for nothing new, nor does a key held since the latest click: the
    // click is still the latest input.
    if (! repeat && ! heldAtClick[(size_t) keycode])
        latestInputIsKeyPress = true;
    return false;
}

void HeldKeysGuard::keyReleased (int keycode, unsigned long time)
{
    if (keycode < 0 || keycode >= (int) releasedAt.size())
        return;
    releasedAt[(size_t) keycode] = time;
    pressedSeen[(size_t) keycode] = false;
    heldAtClick[(size_t) keycode] = false;
    if (heldWhenMade.empty())
        return;

    if (releasesAreReal)
        forgetKey (keycode);
    else
        // The server is asked at a release only: it is ahead of the events, so at a repeated
        // press read before the key came up it would show the key up already. A repeat's own
        // release finds the key still down.
        forgetReleasedKeys (keys.query().value_or (platform::HeldKeys::Keycodes()));
}

void HeldKeysGuard::mouseButtonPressed()
{
    latestInputIsKeyPress = false;
    // A key held down now, whose first press may not have come here (it came to another program's
    // window), repeats into the window with the focus all the same.
    heldAtClick = keys.query().value_or (platform::HeldKeys::Keycodes());
}

void HeldKeysGuard::forgetKey (int keycode)
{
    for (auto entry = heldWhenMade.begin(); entry != heldWhenMade.end();)
    {
        entry->second[(size_t) keycode] = false;
        entry = entry->second.any() ? std::next (entry) : heldWhenMade.erase (entry);
    }
}

void HeldKeysGuard::forgetReleasedKeys (const platform::HeldKeys::Keycodes& held, juce::uint32 madeUpTo)
{
    for (auto entry = heldWhenMade.begin(); entry != heldWhenMade.end();)
    {
        if (entry->first <= madeUpTo)
            entry->second &= held;
        entry = entry->second.any() ? std::next (entry) : heldWhenMade.erase (entry);
    }
}

void HeldKeysGuard::keysToBeReportedFor (juce::ComponentPeer& peer)
{
    reportedWindow = peer.getUniqueID();
}

void HeldKeysGuard::keysReported (const platform::HeldKeys::Keycodes& held)
{
    // A key that is up here came up out of the program's sight, where the focus was (another
    // program's window, or another program holding the keyboard: a window manager's key binding,
    // a screen locker, a menu): pressed again, it is a new press, not a repeat nor a key held
    // since a window was made. The report comes in the order of the events, unlike the server's
    // answer now, which is ahead of them: a key let go there and pressed again before the focus
    // event is read would show down, and its new press would be taken.
    pressedSeen &= held;
    heldAtClick &= held;
    // The report may have waited in the queue while a window was made, and tells nothing of the
    // keys held since then: it counts for the windows made up to the one it came to (ids grow).
    forgetReleasedKeys (held, std::exchange (reportedWindow, 0u));
}
} // namespace ui
