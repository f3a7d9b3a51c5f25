#pragma once

namespace platform
{
// A bare X server (Xvfb without a window manager) has not interned the window-manager atoms
// that the framework sets on every new window without checking them, and the server then
// ends the process with BadAtom. Interning them before the framework connects avoids that.
// The connection stays open for the life of the process: when the last client leaves, the
// server resets and forgets its atoms. Does nothing without a display.
void primeWindowSystemAtoms();
}
