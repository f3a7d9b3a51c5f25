#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "ui/desktop/ContentPlacedWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace ui
{
namespace
{
// The framework's own entries, called from the replacements (on the message thread, under its lock).
juce::X11Symbols::XSetWMNormalHints frameworkSetNormalHints = nullptr;
juce::X11Symbols::XGetWindowProperty frameworkGetWindowProperty = nullptr;
juce::X11Symbols::XDestroyWindow frameworkDestroyWindow = nullptr;
Atom frameExtents = None;

// What each window's hints have said so far. The framework writes its position and its resize
// limits in separate writes, each replacing the whole property: a limits write would otherwise
// take back the position the window asked for (and a window manager that then places the window
// by its own rule, as fluxbox does, puts it elsewhere), a position write the limits.
std::map<::Window, XSizeHints> hintsSoFar;

void take (XSizeHints& into, const XSizeHints& from, long fields)
{
    if ((from.flags & fields) == 0)
        return;
    into.flags = (into.flags & ~fields) | (from.flags & fields);
    if ((fields & (USPosition | PPosition)) != 0)
    {
        into.x = from.x;
        into.y = from.y;
    }
    if ((fields & (USSize | PSize)) != 0)
    {
        into.width = from.width;
        into.height = from.height;
    }
    if ((fields & PMinSize) != 0)
    {
        into.min_width = from.min_width;
        into.min_height = from.min_height;
    }
    if ((fields & PMaxSize) != 0)
    {
        into.max_width = from.max_width;
        into.max_height = from.max_height;
    }
}

void setNormalHintsWithStaticGravity (::Display* display, ::Window window, XSizeHints* hints)
{
    if (hints == nullptr)
        return frameworkSetNormalHints (display, window, hints);
    auto& merged = hintsSoFar.try_emplace (window, XSizeHints {}).first->second;
    take (merged, *hints, USPosition | PPosition);
    take (merged, *hints, USSize | PSize);
    take (merged, *hints, PMinSize);
    take (merged, *hints, PMaxSize);
    // What only this write names (increments, aspect, base size) is not kept.
    auto written = *hints;
    take (written, merged, USPosition | PPosition);
    take (written, merged, USSize | PSize);
    take (written, merged, PMinSize);
    take (written, merged, PMaxSize);
    written.flags |= PWinGravity;
    written.win_gravity = StaticGravity;
    frameworkSetNormalHints (display, window, &written);
}

void destroyWindowAndItsHints (::Display* display, ::Window window)
{
    hintsSoFar.erase (window);
    frameworkDestroyWindow (display, window);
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
    if (isInstalled())
        return;
    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* x = juce::X11Symbols::getInstance();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr || x == nullptr)
        return;

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        frameExtents = x->xInternAtom (display, "_NET_FRAME_EXTENTS", False);
    }
    frameworkSetNormalHints = x->xSetWMNormalHints;
    frameworkGetWindowProperty = x->xGetWindowProperty;
    frameworkDestroyWindow = x->xDestroyWindow;
    x->xSetWMNormalHints = &setNormalHintsWithStaticGravity;
    x->xDestroyWindow = &destroyWindowAndItsHints;
    x->xGetWindowProperty = &getWindowPropertyButFrame;
}

bool ContentPlacedWindows::isInstalled()
{
    return frameworkSetNormalHints != nullptr;
}
} // namespace ui
