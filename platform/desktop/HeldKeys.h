#pragma once

#include "platform/desktop/XcbConnection.h"

#include <bitset>
#include <optional>

namespace platform
{
// The keys the X server holds down now, asked on a connection of its own: the framework knows
// only the keys whose events reached its windows, and nothing of its connection is read here.
class HeldKeys
{
public:
    using Keycodes = std::bitset<256>;

    // The keycodes held down now; nothing when the server cannot be asked.
    std::optional<Keycodes> query();

    // The keycodes of the modifier keys (Shift, Control, Alt and the like: the server's modifier
    // map); none when the server cannot be asked.
    Keycodes modifierKeys();

private:
    // Without a display every query answers nothing.
    XcbConnection server;
};
} // namespace platform
