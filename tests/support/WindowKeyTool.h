#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <vector>

namespace qztest
{
// Keys sent to one window as an input tool addressed to a window sends them: each event goes
// through the server's test extension (typed, as from the keyboard) while that window has the
// keyboard focus, else as an event sent to the window itself (XSendEvent, with the modifiers held
// so far in its state); once the window is gone the tool gives up, with the keys it typed still
// held in the server. A pause between the events, as the tool makes.
class WindowKeyTool
{
public:
    explicit WindowKeyTool (const juce::String& displayName);
    ~WindowKeyTool();

    bool isOpen() const noexcept;

    // Asks the window manager to activate the window (as a pager does) and waits until the window
    // has the keyboard focus; false when it did not get it.
    bool activate (unsigned int window, int timeoutMs = 10000);

    // Presses the keys (X keysyms) in order and releases them in reverse. False when the tool
    // gave up on the way (the window had gone) or could not send.
    bool sendChord (unsigned int window, std::initializer_list<unsigned long> keysyms);

    // Presses (or releases) the keys through the test extension, whichever window has the focus:
    // keys another program left held. False when it could not.
    bool hold (std::initializer_list<unsigned long> keysyms, bool down = true);

    // Takes the keyboard for the tool alone (true), as another program does for a while (a window
    // manager's key binding, a screen locker, another program's open menu): every key event goes
    // to the tool until it gives it back (false). False when the server refused.
    bool grabKeyboard (bool grab = true);

    // The keycodes the server holds down now.
    std::vector<int> heldKeys();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
} // namespace qztest
