#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace qztest
{
// The server's window of a component on the desktop.
inline xcb_window_t windowOf (juce::Component& window)
{
    return (xcb_window_t) (std::uintptr_t) window.getPeer()->getNativeHandle();
}

// Gives a window the server's keyboard focus, as a window manager does on a click: false while
// the window is not shown yet (a focus given then would fail) or when the server refuses.
inline bool focusWhenShown (xcb_connection_t* connection, xcb_window_t window)
{
    auto* attributes = xcb_get_window_attributes_reply (connection, xcb_get_window_attributes (connection, window), nullptr);
    const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free (attributes);
    if (! viewable)
        return false;
    auto* error = xcb_request_check (connection, xcb_set_input_focus_checked (connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME));
    std::free (error);
    return error == nullptr;
}
} // namespace qztest
