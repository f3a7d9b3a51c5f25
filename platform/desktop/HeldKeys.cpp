#include "platform/desktop/HeldKeys.h"

#include <cstdlib>

namespace platform
{
std::optional<HeldKeys::Keycodes> HeldKeys::query()
{
    auto* connection = server.get();
    if (connection == nullptr)
        return std::nullopt;

    auto* reply = xcb_query_keymap_reply (connection, xcb_query_keymap (connection), nullptr);

    // Nothing is asked to be sent here, but a change of the keyboard map is sent to every client:
    // read with the reply, it would stay queued for as long as the connection lives.
    while (auto* event = xcb_poll_for_queued_event (connection))
        std::free (event);

    if (reply == nullptr)
        return std::nullopt;

    Keycodes held;
    for (size_t code = 0; code < held.size(); ++code)
        held[code] = (reply->keys[code / 8] & (1u << (code % 8))) != 0;
    std::free (reply);
    return held;
}

HeldKeys::Keycodes HeldKeys::modifierKeys()
{
    Keycodes modifiers;
    auto* connection = server.get();
    if (connection == nullptr)
        return modifiers;

    auto* reply = xcb_get_modifier_mapping_reply (connection, xcb_get_modifier_mapping (connection), nullptr);
    if (reply == nullptr)
        return modifiers;

    const auto* codes = xcb_get_modifier_mapping_keycodes (reply);
    const int count = xcb_get_modifier_mapping_keycodes_length (reply);
    for (int i = 0; i < count; ++i)
        if (codes[i] != 0)
            modifiers[codes[i]] = true;
    std::free (reply);
    return modifiers;
}
} // namespace platform
