/*
 * Answers questions about windows through the server connection held by WindowContentPlace: where
 * a window's content lies on the screen, how thick the frame around it is, the work area of the
 * current desktop, and whether the window manager holds a window maximized or full screen. Each
 * public method checks that the connection is open, and that a window was given, before any
 * request, so without a display every answer is empty or false. Atoms are looked up only if they
 * already exist, so asking never creates one on the server.
 */
#include "platform/desktop/WindowContentPlace.h"
#include "platform/desktop/XcbReply.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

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
    // A missing reply, as for a window that no longer exists, gives nothing rather than a partial
    // area.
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
        if (tree->parent == server.getRoot() || tree->parent == XCB_WINDOW_NONE)
            break;
        outermost = tree->parent;
    }
    // The window is itself a child of the root, so nothing was put around it and every extent is
    // zero.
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

// An atom the server knows already; none when no client has named it (then no window has it).
xcb_atom_t existingAtom (const XcbConnection& server, const char* name)
{
    auto* c = server.get();
    // only_if_exists is 1, so a name no client has interned yet gives none instead of being
    // created.
    XcbReply<xcb_intern_atom_reply_t> reply (
        xcb_intern_atom_reply (c, xcb_intern_atom (c, 1, (uint16_t) std::strlen (name), name), nullptr));
    return reply != nullptr ? reply->atom : (xcb_atom_t) XCB_ATOM_NONE;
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

std::optional<WindowArea> WindowContentPlace::workArea()
{
    if (! server.isOpen())
        return std::nullopt;
    const auto workAreas = existingAtom (server, "_NET_WORKAREA");
    if (workAreas == XCB_ATOM_NONE)
        return std::nullopt;

    auto* c = server.get();
    uint32_t desktop = 0;
    // Without _NET_CURRENT_DESKTOP, or with a value that is not one 32-bit cardinal, desktop 0 is
    // used.
    if (const auto current = existingAtom (server, "_NET_CURRENT_DESKTOP"); current != XCB_ATOM_NONE)
    {
        XcbReply<xcb_get_property_reply_t> reply (
            xcb_get_property_reply (c, xcb_get_property (c, 0, server.getRoot(), current, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length (reply.get()) == 4)
            desktop = *static_cast<const uint32_t*> (xcb_get_property_value (reply.get()));
    }

    // Four values (x, y, width, height) for each desktop, found by an offset in 32-bit values: a
    // desktop number that would wrap it round names none.
    if (desktop > UINT32_MAX / 4)
        return std::nullopt;
    // The offset is in 32-bit units, so desktop 2 reads values 8 to 11; anything but exactly 16
    // bytes means the list has no entry for that desktop.
    XcbReply<xcb_get_property_reply_t> reply (
        xcb_get_property_reply (c, xcb_get_property (c, 0, server.getRoot(), workAreas, XCB_ATOM_CARDINAL, desktop * 4, 4), nullptr));
    if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length (reply.get()) != 16)
        return std::nullopt;
    const auto* area = static_cast<const uint32_t*> (xcb_get_property_value (reply.get()));
    // An area of zero width or height is no usable work area, so nothing is answered.
    if (area[2] == 0 || area[3] == 0)
        return std::nullopt;
    return WindowArea { (int) area[0], (int) area[1], (int) area[2], (int) area[3] };
}

bool WindowContentPlace::isHeldByWindowManager (std::uintptr_t window)
{
    if (window == 0 || ! server.isOpen())
        return false;
    // When no client has named _NET_WM_STATE, no window can carry it, so the window is not held.
    const auto state = existingAtom (server, "_NET_WM_STATE");
    if (state == XCB_ATOM_NONE)
        return false;

    auto* c = server.get();
    XcbReply<xcb_get_property_reply_t> reply (
        xcb_get_property_reply (c, xcb_get_property (c, 0, (xcb_window_t) window, state, XCB_ATOM_ATOM, 0, 64), nullptr));
    if (reply == nullptr || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*> (xcb_get_property_value (reply.get()));
    const auto* end = atoms + xcb_get_property_value_length (reply.get()) / 4;

    // Each state name counts only if it exists and is in the window's list; either maximized
    // direction alone is enough to count as held.
    for (const char* held : { "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN" })
        if (const auto atom = existingAtom (server, held); atom != XCB_ATOM_NONE && std::find (atoms, end, atom) != end)
            return true;
    return false;
}

} // namespace platform
