#pragma once

#include "platform/desktop/XcbConnection.h"

#include <bitset>
#include <optional>
#include <vector>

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

    // The keycodes whose key gives the keysym, alone or with Shift (the server's keyboard map).
    std::vector<int> keycodesOf (unsigned long keysym);

private:
    // Without a display every query answers nothing.
    XcbConnection server;
};
} // namespace platform
