#pragma once

#include "platform/desktop/HeldKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <limits>
#include <map>
#include <memory>
#include <optional>

namespace ui
{
// Keeps keys that were held down before a window of the program was made from acting in it, in
// every window (the main window, the preset window, every dialog, the transfer window, menus): a
// key press whose key has been held since before the window it comes to, or the window it would
// act in (a modal window takes the keys of the windows it blocks), was made goes no further;
// once that key has been released it counts as any other, also when it came up out of the
// program's sight (while the focus was elsewhere or another program held the keyboard: the server
// reports the keys held at each focus-in). Releases go on (the framework keeps its own record of
// the keys down, and the press may have gone to another window). A modifier held since counts as
// held on purpose: it modifies the keys pressed since.
//
// The server repeats a held key to whichever window has the focus, as presses of its own; a key
// left held by another program (a tool that gave up before releasing it), or one still held from
// the press that opened a window, would otherwise act in the new window: a held Ctrl and Q would
// end the program as soon as one of its windows is focused, a held Return would press a dialog's
// default button as the dialog opens. Such a key cannot be pressed again until it is released, so
// nothing typed is lost.
//
// It stands in front of the framework's handling of each window's events (the framework's hooks,
// see cmake/FrameworkPatches.cmake), ahead of the focused component, the window's key listeners
// (a dialog's keys, the command table) and the modal redirection alike. Seeing every key press
// first, it also tells whether a key asked for what the program does now.
class HeldKeysGuard
{
public:
    // Puts the guard in front of every window made from now on: once, before the first window, on
    // the message thread. Without a display it does nothing.
    static void install();
    // Takes it away again (at the end of the run).
    static void uninstall();

    // Whether the latest input that the program's windows took was a key press (a key pressed,
    // not a held key's repeat) rather than a mouse button: whether a key asked for what happens
    // now. False without the guard.
    static bool isLatestInputAKeyPress();
    // For a request that came another way (the window manager's close): no key asked for it,
    // until a key is pressed again.
    static void forgetLatestKeyPress();

    // Called through the framework's hooks: a window made, a key pressed in one (true: it goes no
    // further), a key released, a mouse button pressed, the keyboard focus or the pointer come to
    // one, and the keys held down then, which the server reports right after. The times are the
    // server's.
    void windowMade (juce::ComponentPeer& peer);
    bool takesKeyPress (juce::ComponentPeer& peer, int keycode, unsigned long time);
    void keyReleased (int keycode, unsigned long time);
    void mouseButtonPressed();
    void keysToBeReportedFor (juce::ComponentPeer& peer);
    void keysReported (const platform::HeldKeys::Keycodes& held);

private:
    HeldKeysGuard() = default;

    // Whether the key has been held since before the window (peer) was made.
    bool isHeldSinceMade (const juce::ComponentPeer* peer, int keycode) const;
    // Forgets that the key has been held since a window was made (it was pressed anew).
    void forgetKey (int keycode);
    // Forgets the keys that are not held for the windows made up to the one of that id: pressed
    // again, they are new presses.
    void forgetReleasedKeys (const platform::HeldKeys::Keycodes& held,
                             juce::uint32 madeUpTo = std::numeric_limits<juce::uint32>::max());

    platform::HeldKeys keys;
    // By peer (its unique id, never used again): the keys held when it was made, modifiers left
    // out. Only windows with such a key still held are listed.
    std::map<juce::uint32, platform::HeldKeys::Keycodes> heldWhenMade;
    // The window that the keys held are reported for next; 0 for none.
    juce::uint32 reportedWindow = 0;
    bool latestInputIsKeyPress = false;
    // Whether the server repeats a held key as presses alone, so that each release is a key
    // coming up; else as a release and a press at one time.
    bool releasesAreReal = false;
    // What the windows saw of each key since its latest press: its release, at the server's time,
    // or that it is down.
    std::array<std::optional<unsigned long>, 256> releasedAt {};
    platform::HeldKeys::Keycodes pressedSeen;
    // The keys held at the latest click and not released since.
    platform::HeldKeys::Keycodes heldAtClick;

    JUCE_DECLARE_NON_COPYABLE (HeldKeysGuard)
};
} // namespace ui
