/*
 * Finds, over a short-lived X connection of its own, where a window's content lies on the screen
 * and how much frame surrounds it. Each public call opens a Connection, checks that it reached a
 * display with a root window, and hands it to a helper that sends geometry, coordinate-translation
 * and tree queries and waits for each reply. The frame is measured by climbing from the window to
 * the root's direct child and comparing that ancestor's outer edges with the content's.
 */
#include "platform/WindowContentPlace.h"
#include "platform/XcbReply.h"

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace platform
{
namespace
{
struct Connection
{
    // Without DISPLAY no connection is attempted, so c stays null and ok() is false; a connection
    // with an error also leaves root at none.
    Connection() : c (std::getenv ("DISPLAY") != nullptr ? xcb_connect (nullptr, nullptr) : nullptr)
    {
        if (c != nullptr && xcb_connection_has_error (c) == 0)
            root = xcb_setup_roots_iterator (xcb_get_setup (c)).data->root;
    }
    ~Connection()
    {
        if (c != nullptr)
            xcb_disconnect (c);
    }
    bool ok() const { return root != XCB_WINDOW_NONE; }

    // Returns once the server has carried out every request sent before.
    void sync() { std::free (xcb_get_input_focus_reply (c, xcb_get_input_focus (c), nullptr)); }

    xcb_connection_t* c;
    xcb_window_t root = XCB_WINDOW_NONE;
};

std::optional<WindowArea> contentOf (Connection& connection, xcb_window_t window)
{
    auto* c = connection.c;
    // The size comes from the window's own geometry, which leaves its border out; translating its
    // origin to root coordinates gives the content's corner on the screen.
    XcbReply<xcb_get_geometry_reply_t> geometry (xcb_get_geometry_reply (c, xcb_get_geometry (c, window), nullptr));
    XcbReply<xcb_translate_coordinates_reply_t> onScreen (
        xcb_translate_coordinates_reply (c, xcb_translate_coordinates (c, window, connection.root, 0, 0), nullptr));
    if (geometry == nullptr || onScreen == nullptr)
        return std::nullopt;
    return WindowArea { onScreen->dst_x, onScreen->dst_y, geometry->width, geometry->height };
}
// See WindowContentPlace::frameAround.
std::optional<WindowFrameExtents> frameOf (Connection& connection, xcb_window_t window)
{
    auto* c = connection.c;
    XcbReply<xcb_get_window_attributes_reply_t> attributes (
        xcb_get_window_attributes_reply (c, xcb_get_window_attributes (c, window), nullptr));
    // A window that is not viewable has no frame to measure yet, so nothing is answered rather
    // than zero extents.
    if (attributes == nullptr || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;

    // Up the tree to the child of the root that holds the window: the frame, or the window itself.
    auto outermost = window;
    // At most 16 levels are climbed; a deeper tree stops with outermost at the 16th ancestor.
    for (int depth = 0; depth < 16; ++depth)
    {
        XcbReply<xcb_query_tree_reply_t> tree (xcb_query_tree_reply (c, xcb_query_tree (c, outermost), nullptr));
        if (tree == nullptr)
            return std::nullopt;
        if (tree->parent == connection.root || tree->parent == XCB_WINDOW_NONE)
            break;
        outermost = tree->parent;
    }
    // The window is itself a child of the root, so nothing was put around it and every extent is
    // zero.
    if (outermost == window)
        return WindowFrameExtents {};

    const auto content = contentOf (connection, window);
    XcbReply<xcb_get_geometry_reply_t> frame (xcb_get_geometry_reply (c, xcb_get_geometry (c, outermost), nullptr));
    if (! content || frame == nullptr)
        return std::nullopt;
    // The frame's position is its border's outer corner; its size leaves its border out.
    const int right = frame->x + frame->width + 2 * frame->border_width;
    const int bottom = frame->y + frame->height + 2 * frame->border_width;
    return WindowFrameExtents { content->x - frame->x, right - (content->x + content->width),
                                content->y - frame->y, bottom - (content->y + content->height) };
}
} // namespace

std::optional<WindowArea> WindowContentPlace::contentOnScreen (std::uintptr_t window)
{
    Connection connection;
    if (window == 0 || ! connection.ok())
        return std::nullopt;
    return contentOf (connection, (xcb_window_t) window);
}

std::optional<WindowFrameExtents> WindowContentPlace::frameAround (std::uintptr_t window)
{
    Connection connection;
    if (window == 0 || ! connection.ok())
        return std::nullopt;
    return frameOf (connection, (xcb_window_t) window);
}

} // namespace platform
