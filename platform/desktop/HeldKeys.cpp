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
    if (reply == nullptr)
        return std::nullopt;

    Keycodes held;
    for (size_t code = 0; code < held.size(); ++code)
        held[code] = (reply->keys[code / 8] & (1u << (code % 8))) != 0;
    std::free (reply);
    return held;
}

std::vector<int> HeldKeys::keycodesOf (unsigned long keysym)
{
    std::vector<int> codes;
    auto* connection = server.get();
    if (connection == nullptr)
        return codes;

    const auto* setup = xcb_get_setup (connection);
    const auto first = setup->min_keycode;
    const auto count = (uint8_t) (setup->max_keycode - first + 1);
    auto* reply = xcb_get_keyboard_mapping_reply (connection, xcb_get_keyboard_mapping (connection, first, count), nullptr);
    if (reply == nullptr)
        return codes;

    const auto* keysyms = xcb_get_keyboard_mapping_keysyms (reply);
    const int perCode = reply->keysyms_per_keycode;
    const int levels = perCode < 2 ? perCode : 2;
    for (int i = 0; i < count && (i + 1) * perCode <= xcb_get_keyboard_mapping_keysyms_length (reply); ++i)
        for (int level = 0; level < levels; ++level)
            if (keysyms[i * perCode + level] == keysym)
            {
                codes.push_back (first + i);
                break;
            }
    std::free (reply);
    return codes;
}
} // namespace platform
