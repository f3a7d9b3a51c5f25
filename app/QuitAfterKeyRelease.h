#pragma once

#include "platform/desktop/HeldKeys.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace x40893_application
{
// Lets a quit that a key asked for wait until the keys held down at its request have come up, so
// that the window a shortcut closes stays, with the keyboard focus, until the shortcut's keys are
// released.
//
// A tool that sends a shortcut to a window types it while that window has the focus and sends
// each release to the window itself once it has not, giving up when the window is gone: a
// window that went on the shortcut's press would leave its keys held in the X server, where the
// next program finds them. That program then never gets the shortcut's press (the key is down
// already), or gets the held keys' repeats as a shortcut of its own and ends by itself.
class QuitAfterKeyRelease : private juce::Timer
{
public:
    // How long held keys are waited for: a key that stays down (one a tool left held) delays a
    // quit by this much, not for ever.
    static constexpr int maxWaitMs = 2000;

    // Sets that wait otherwise (milliseconds, 0 to an hour). A test that holds a key makes it
    // outlast its own patience: a quit that waited for the key then shows from outside, as a
    // window still there while the key is held, however slowly a busy machine runs the program.
    static constexpr const char* waitEnvironmentVariable = "QZ_HELD_KEYS_WAIT_MS";
    static constexpr int longestWaitMs = 3600000;

    // The wait in force: maxWaitMs unless the variable holds a whole number in range.
    static int waitLimitMs();

    // Runs 'quit' now, unless a key asked for it while keys are held down: then on the message
    // thread once the keys held now are up, or after waitLimitMs(). A quit that no key asked for (a
    // click, a signal) has no keys of its own to wait for. While one quit waits, later requests
    // are dropped (they would quit all the same).
    static void request (std::function<void()> quit, bool askedByKey);

    // Drops a waiting quit (the program ends another way).
    static void cancel();

    ~QuitAfterKeyRelease() override;

private:
    explicit QuitAfterKeyRelease (std::function<void()> quit);
    void timerCallback() override;

    platform::HeldKeys keys;
    platform::HeldKeys::Keycodes heldAtRequest;
    std::function<void()> quit;
    juce::uint32 deadline = 0;
};
} // namespace x40893_application
