#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

namespace qztest
{
// Keys for a window of this process, sent through the X server as the events a keyboard makes
// (each key pressed in order, then let go in reverse): the framework reads them off its connection
// and handles them as typed keys, focus, modal state and key listeners included. They go to the
// window itself rather than to the keyboard of the shared test display, where another test's
// window may take the keyboard focus at any moment. False when the window has no peer or a
// keysym has no key.
inline bool sendKeysThroughServer (juce::Component& window, std::initializer_list<unsigned long> keysyms)
{
    auto* peer = window.getPeer();
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (peer == nullptr || system == nullptr || system->getDisplay() == nullptr)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    auto* display = system->getDisplay();
    const auto target = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();

    const auto send = [&] (unsigned long keysym, bool down, unsigned int state)
    {
        const auto code = x->xKeysymToKeycode (display, (KeySym) keysym);
        if (code == 0)
            return false;
        XEvent event {};
        event.xkey.type = down ? KeyPress : KeyRelease;
        event.xkey.display = display;
        event.xkey.window = target;
        event.xkey.root = x->xRootWindow (display, x->xDefaultScreen (display));
        event.xkey.subwindow = None;
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.keycode = code;
        event.xkey.state = state;
        return x->xSendEvent (display, target, False, down ? KeyPressMask : KeyReleaseMask, &event) != 0;
    };

    // The modifier state each event carries: Control while Control_L is down.
    constexpr unsigned long controlL = 0xffe3;
    bool sent = true;
    unsigned int state = 0;
    for (const auto keysym : keysyms)
    {
        sent = send (keysym, true, state) && sent;
        if (keysym == controlL)
            state |= ControlMask;
    }
    for (auto it = std::rbegin (keysyms); it != std::rend (keysyms); ++it)
    {
        if (*it == controlL)
            state &= ~(unsigned int) ControlMask;
        sent = send (*it, false, state) && sent;
    }
    x->xFlush (display);
    return sent;
}
} // namespace qztest
