/*
 * Opens a private X connection in the constructor only when DISPLAY is set and the server accepts
 * it, keeps the first screen's root window, and closes the connection on destruction.
 */
#include "platform/desktop/XcbConnection.h"

#include <cstdlib>

namespace platform
{
XcbConnection::XcbConnection()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return;
    connection = xcb_connect (nullptr, nullptr);
    if (xcb_connection_has_error (connection) != 0)
    {
        xcb_disconnect (connection);
        connection = nullptr;
        return;
    }
    root = xcb_setup_roots_iterator (xcb_get_setup (connection)).data->root;
}

XcbConnection::~XcbConnection()
{
    if (connection != nullptr)
        xcb_disconnect (connection);
}
} // namespace platform
