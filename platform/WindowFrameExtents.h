#pragma once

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

// Asks the window manager how thick the frame around a top-level window that is not shown yet
// will be, and waits up to 'timeoutMs' for its answer. Knowing the frame before the window is
// first shown lets the window go straight to its place: a window manager places a new window's
// frame, not its content, on the position the window asks for. Nothing (at once) when no window
// manager that answers such a question runs, or without a display.
//
// Uses a connection of its own, so that nothing of the framework's connection is read or queued.
std::optional<WindowFrameExtents> askFrameExtents (std::uintptr_t window, int timeoutMs);
}
