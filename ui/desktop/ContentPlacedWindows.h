#pragma once

namespace ui
{
// Makes every window of the program take its position as its content's (its client area's), under
// every window manager, whatever frame the manager puts around it.
//
// By the X conventions a window manager places a window's frame on the position the window asks
// for, unless the window's size hints name static gravity: then the window's own top-left corner
// is the point placed, and the content goes exactly where asked. The framework writes the hints
// without a gravity, and instead subtracts from every position the frame that the window manager
// announces (_NET_FRAME_EXTENTS). That holds only once the frame is announced and heard of, so a
// window shown before (every window at its first show), or under a window manager that announces
// nothing, lands a frame's thickness away from its place, and does so again each time the
// framework re-sends its bounds (as it does when it paints a window after a pause).
//
// Installed, every size hint the framework writes names static gravity (and keeps what earlier
// writes for that window said), and the framework hears of no frame: the positions it asks for,
// reads (the window's content on the screen) and stores, and the resize limits it sends, are all
// the content's. Nothing waits for the window manager.
class ContentPlacedWindows
{
public:
    // Once, after the framework has connected to the display and before it creates a window. Does
    // nothing without a display.
    static void install();
    static bool isInstalled();
};
} // namespace ui
