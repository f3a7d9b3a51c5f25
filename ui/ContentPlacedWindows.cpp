// On X11, swaps two of the framework's library entries for wrappers. Size hints always ask for
// static gravity, and reads of _NET_FRAME_EXTENTS come back empty; every other call goes on to the
// saved framework entry. install needs the framework's display to be open, and until it succeeds
// isInstalled stays false, so a later call tries again.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "ui/ContentPlacedWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
namespace
{
// The framework's own entries, called from the replacements (on the message thread, under its lock).
juce::X11Symbols::XSetWMNormalHints frameworkSetNormalHints = nullptr;
juce::X11Symbols::XGetWindowProperty frameworkGetWindowProperty = nullptr;
Atom frameExtents = None;

void setNormalHintsWithStaticGravity (::Display* display, ::Window window, XSizeHints* hints)
{
    if (hints == nullptr)
        return frameworkSetNormalHints (display, window, hints);
    auto withGravity = *hints;
    // Static gravity makes the window's position refer to its client area rather than its frame.
    withGravity.flags |= PWinGravity;
    withGravity.win_gravity = StaticGravity;
    frameworkSetNormalHints (display, window, &withGravity);
}

int getWindowPropertyButFrame (::Display* display, ::Window window, Atom property, long offset, long length, Bool remove,
                               Atom type, Atom* actualType, int* actualFormat, unsigned long* items, unsigned long* left,
                               unsigned char** data)
{
    if (property != frameExtents || frameExtents == None)
        return frameworkGetWindowProperty (display, window, property, offset, length, remove, type, actualType, actualFormat,
                                           items, left, data);
    // As if the window manager had said nothing of its frame.
    *actualType = None;
    *actualFormat = 0;
    *items = 0;
    *left = 0;
    *data = nullptr;
    return Success;
}
} // namespace

void ContentPlacedWindows::install()
{
    // A second install would save the wrappers themselves as the framework's entries, so it
    // returns early.
    if (isInstalled())
        return;
    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* x = juce::X11Symbols::getInstance();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr || x == nullptr)
        return;

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        // Interning needs the display lock; False lets the server create the atom if it does not
        // exist yet.
        frameExtents = x->xInternAtom (display, "_NET_FRAME_EXTENTS", False);
    }
    // The framework entries are saved before the swap, so the wrappers can always reach them.
    frameworkSetNormalHints = x->xSetWMNormalHints;
    frameworkGetWindowProperty = x->xGetWindowProperty;
    x->xSetWMNormalHints = &setNormalHintsWithStaticGravity;
    x->xGetWindowProperty = &getWindowPropertyButFrame;
}

bool ContentPlacedWindows::isInstalled()
{
    return frameworkSetNormalHints != nullptr;
}
} // namespace ui
