/*
 * Asks the running window manager, over a connection opened just for the call, for a window's
 * _NET_FRAME_EXTENTS and polls the window's property until it appears or the timeout passes. The
 * helpers intern atoms and read 32-bit property lists. askFrameExtents first checks the display,
 * the window manager's supporting check and its supported atoms, then returns extents already set
 * or sends the request as a client message to the root window and waits.
 */
#include "platform/WindowFrameExtents.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace platform
{
namespace
{
struct FreeDeleter
{
    void operator() (void* p) const { std::free (p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

struct Connection
{
    Connection() : c (xcb_connect (nullptr, nullptr))
    {
        // Root stays none when the connection has an error, which ok() reports; the destructor
        // disconnects in either case.
        if (xcb_connection_has_error (c) == 0)
            root = xcb_setup_roots_iterator (xcb_get_setup (c)).data->root;
    }
    ~Connection() { xcb_disconnect (c); }
    bool ok() const { return root != XCB_WINDOW_NONE; }

    xcb_connection_t* c;
    xcb_window_t root = XCB_WINDOW_NONE;
};

xcb_atom_t atom (xcb_connection_t* c, const char* name)
{
    // only_if_exists is 0, so the server creates the atom when no client has named it yet; none
    // comes back only when the request fails.
    Reply<xcb_intern_atom_reply_t> reply (xcb_intern_atom_reply (c, xcb_intern_atom (c, 0, (uint16_t) std::strlen (name), name), nullptr));
    return reply != nullptr ? reply->atom : (xcb_atom_t) XCB_ATOM_NONE;
}

std::vector<uint32_t> property32 (xcb_connection_t* c, xcb_window_t window, xcb_atom_t name)
{
    // The length is counted in 32-bit units, so up to 4096 values are read; the value length comes
    // back in bytes, hence the division by 4 below.
    Reply<xcb_get_property_reply_t> reply (xcb_get_property_reply (c, xcb_get_property (c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
    if (reply == nullptr || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*> (xcb_get_property_value (reply.get()));
    return { values, values + xcb_get_property_value_length (reply.get()) / 4 };
}

std::optional<WindowFrameExtents> frameExtentsOf (xcb_connection_t* c, xcb_window_t window, xcb_atom_t name)
{
    // left, right, top, bottom
    const auto values = property32 (c, window, name);
    // A missing property or one of any other length counts as no answer, so the poll below keeps
    // waiting.
    if (values.size() != 4)
        return std::nullopt;
    return WindowFrameExtents { (int) values[0], (int) values[1], (int) values[2], (int) values[3] };
}
} // namespace

std::optional<WindowFrameExtents> askFrameExtents (std::uintptr_t window, int timeoutMs)
{
    if (window == 0 || std::getenv ("DISPLAY") == nullptr)
        return std::nullopt;
    Connection connection;
    if (! connection.ok())
        return std::nullopt;
    auto* c = connection.c;

    // Only a running window manager that says it answers the question is asked.
    if (property32 (c, connection.root, atom (c, "_NET_SUPPORTING_WM_CHECK")).empty())
        return std::nullopt;
    const auto request = atom (c, "_NET_REQUEST_FRAME_EXTENTS");
    const auto supported = property32 (c, connection.root, atom (c, "_NET_SUPPORTED"));
    if (request == XCB_ATOM_NONE || std::find (supported.begin(), supported.end(), request) == supported.end())
        return std::nullopt;

    const auto extents = atom (c, "_NET_FRAME_EXTENTS");
    // Extents the window already carries are returned at once, without a request.
    if (auto known = frameExtentsOf (c, (xcb_window_t) window, extents))
        return known;

    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = (xcb_window_t) window;
    message.type = request;
    // A client message sent to the root with these masks reaches the client that selected
    // substructure redirect there, the window manager; the window field names the window asked
    // about.
    xcb_send_event (c, 0, connection.root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                    reinterpret_cast<const char*> (&message));
    // No reply is awaited after the request, so it is flushed here to reach the server now.
    xcb_flush (c);

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    for (;;)
    {
        // The property is read before the clock is checked, so even a timeout of 0 reads it once
        // after the request; between reads the loop sleeps 2 ms.
        if (auto answer = frameExtentsOf (c, (xcb_window_t) window, extents))
            return answer;
        if (std::chrono::steady_clock::now() > end)
            return std::nullopt;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
}
}
