#include "ui/desktop/HeldKeysGuard.h"

namespace ui
{
namespace
{
// The X keysym of the key that gave a key press: the framework's codes are the character for
// printable keys (keysyms of their own) and the keysym's low byte for the others, with a flag for
// all but Tab, Return, Escape and BackSpace.
unsigned long keysymOf (const juce::KeyPress& key)
{
    const int extendedFlag = juce::KeyPress::F1Key & ~0xff;
    const int code = key.getKeyCode();
    if ((code & extendedFlag) != 0)
        return 0xff00ul | (unsigned long) (code & 0xff);
    if (code > 0 && code < 0x20)
        return 0xff00ul | (unsigned long) code;
    return (unsigned long) code;
}
} // namespace

HeldKeysGuard::HeldKeysGuard() : keys (std::make_unique<platform::HeldKeys>())
{
    if (const auto held = keys->query())
        heldSinceStart = *held;
    if (heldSinceStart.any())
        juce::Desktop::getInstance().addFocusChangeListener (this);
    else
        keys.reset();
}

HeldKeysGuard::~HeldKeysGuard()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void HeldKeysGuard::forgetReleasedKeys()
{
    if (heldSinceStart.none())
        return;
    const auto now = keys->query();
    if (! now)
        heldSinceStart.reset();
    else
        heldSinceStart &= *now;
    if (heldSinceStart.none())
    {
        juce::Desktop::getInstance().removeFocusChangeListener (this);
        keys.reset();
    }
}

void HeldKeysGuard::globalFocusChanged (juce::Component*)
{
    forgetReleasedKeys();
}

bool HeldKeysGuard::keyStateChanged (bool isKeyDown, juce::Component*)
{
    // Only at a release: the server is ahead of the events, so a repeat read before the key came
    // up would find it up already and pass; the release itself comes after all of them.
    if (! isKeyDown)
        forgetReleasedKeys();
    return false;
}

bool HeldKeysGuard::isHeldSinceStart (unsigned long keysym)
{
    for (const auto code : keys->keycodesOf (keysym))
        if (code >= 0 && code < (int) heldSinceStart.size() && heldSinceStart[(size_t) code])
            return true;
    return false;
}

bool HeldKeysGuard::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Only the key itself counts: a modifier held since is one the user may well hold on purpose
    // (the framework learns of it only from events that carry it).
    return heldSinceStart.any() && isHeldSinceStart (keysymOf (key));
}
} // namespace ui
