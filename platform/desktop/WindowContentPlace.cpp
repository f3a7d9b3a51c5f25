#include "platform/desktop/WindowContentPlace.h"
#include "platform/desktop/XcbReply.h"

namespace platform
{
namespace
{
std::optional<WindowArea> contentOf (const XcbConnection& server, xcb_window_t window)
{
    auto* c = server.get();
    XcbReply<xcb_get_geometry_reply_t> geometry (xcb_get_geometry_reply (c, xcb_get_geometry (c, window), nullptr));
    XcbReply<xcb_translate_coordinates_reply_t> onScreen (
        xcb_translate_coordinates_reply (c, xcb_translate_coordinates (c, window, server.getRoot(), 0, 0), nullptr));
    if (geometry == nullptr || onScreen == nullptr)
        return std::nullopt;
    return WindowArea { onScreen->dst_x, onScreen->dst_y, geometry->width, geometry->height };
}
// See WindowContentPlace::frameAround.
std::optional<WindowFrameExtents> frameOf (const XcbConnection& server, xcb_window_t window)
{
    auto* c = server.get();
    XcbReply<xcb_get_window_attributes_reply_t> attributes (
        xcb_get_window_attributes_reply (c, xcb_get_window_attributes (c, window), nullptr));
    if (attributes == nullptr || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;

    // Up the tree to the child of the root that holds the window: the frame, or the window itself.
    auto outermost = window;
    for (int depth = 0; depth < 16; ++depth)
    {
        XcbReply<xcb_query_tree_reply_t> tree (xcb_query_tree_reply (c, xcb_query_tree (c, outermost), nullptr));
        if (tree == nullptr)
            return std::nullopt;
        if (tree->parent == server.getRoot() || tree->parent == XCB_WINDOW_NONE)
            break;
        outermost = tree->parent;
    }
    if (outermost == window)
        return WindowFrameExtents {};

    const auto content = contentOf (server, window);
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
    if (window == 0 || ! server.isOpen())
        return std::nullopt;
    return contentOf (server, (xcb_window_t) window);
}

std::optional<WindowFrameExtents> WindowContentPlace::frameAround (std::uintptr_t window)
{
    if (window == 0 || ! server.isOpen())
        return std::nullopt;
    return frameOf (server, (xcb_window_t) window);
}

} // namespace platform
