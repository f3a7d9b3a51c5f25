/*
 * Reads which keyboard keys are held at this moment from the X server through XCB, as one flag per
 * keycode. Without a DISPLAY variable or a working connection, query() returns nothing.
 */
#include "platform/HeldKeys.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace platform
{
HeldKeys::HeldKeys()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return;
    connection = xcb_connect (nullptr, nullptr);
    if (xcb_connection_has_error (connection) != 0)
    {
        // xcb_connect returns a connection object even when it fails, and that object must still
        // be freed.
        xcb_disconnect (connection);
        connection = nullptr;
    }
}

HeldKeys::~HeldKeys()
{
    if (connection != nullptr)
        xcb_disconnect (connection);
}

std::optional<HeldKeys::Keycodes> HeldKeys::query()
{
    if (connection == nullptr)
        return std::nullopt;

    auto* reply = xcb_query_keymap_reply (connection, xcb_query_keymap (connection), nullptr);
    if (reply == nullptr)
        return std::nullopt;

    Keycodes held;
    // Keycode n is bit n % 8 of byte n / 8 in the reply; keycode 10, for example, is bit 2 of byte
    // 1.
    for (size_t code = 0; code < held.size(); ++code)
        held[code] = (reply->keys[code / 8] & (1u << (code % 8))) != 0;
    std::free (reply);
    return held;
}
} // namespace platform
