#pragma once

#include "platform/desktop/XcbConnection.h"

#include <cstdint>
#include <optional>

namespace platform
{
// What a window manager puts around a top-level window: left, right, top (with the title bar)
// and bottom, in pixels.
struct WindowFrameExtents
{
    int left = 0, right = 0, top = 0, bottom = 0;
};

// A top-level window's content (its client area) on the screen.
struct WindowArea
{
    int x = 0, y = 0, width = 0, height = 0;
};

// Where a top-level X window's content is and what frame a window manager put around it, as the
// X server has them (the framework knows only what it last heard). It asks on a connection of its
// own, so that nothing of the framework's connection is read or queued; without a display it
// answers nothing.
class WindowContentPlace
{
public:
    // Where the window's content is now, as the server has it (not as the framework last heard).
    std::optional<WindowArea> contentOnScreen (std::uintptr_t window);

    // The frame around a shown window as the server shows it: the window's outermost ancestor
    // below the screen's root is the frame. Nothing around a window no window manager framed;
    // no answer for a window that is not shown or no display.
    std::optional<WindowFrameExtents> frameAround (std::uintptr_t window);

    // What the window manager leaves to windows, less its panels and task bars (_NET_WORKAREA, for
    // the current desktop); nothing without a window manager that announces it, or a display.
    std::optional<WindowArea> workArea();

    // Whether the window manager holds the window at a place and size of its own: maximised in
    // either direction (a desktop's tiling to half the screen announces itself so) or full screen,
    // as the window's _NET_WM_STATE says now. False in none of these states or without a display.
    bool isHeldByWindowManager (std::uintptr_t window);

private:
    XcbConnection server;
};
} // namespace platform
