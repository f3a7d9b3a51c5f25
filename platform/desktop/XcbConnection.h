#pragma once

#include <xcb/xcb.h>

namespace platform
{
// A connection of our own to the X server named by $DISPLAY, for questions whose answers must
// not pass through (or queue events on) the framework's connection. Without a display, or when
// the server refuses, it is not open and asks nothing.
class XcbConnection
{
public:
    XcbConnection();
    ~XcbConnection();

    bool isOpen() const noexcept { return connection != nullptr; }
    xcb_connection_t* get() const noexcept { return connection; }
    xcb_window_t getRoot() const noexcept { return root; }

private:
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;

    XcbConnection (const XcbConnection&) = delete;
    XcbConnection& operator= (const XcbConnection&) = delete;
};
} // namespace platform
