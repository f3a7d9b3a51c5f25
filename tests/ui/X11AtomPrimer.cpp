// Every window a test opens needs the window-manager atoms primed before the framework connects.
#include "platform/desktop/WindowSystemAtoms.h"

namespace
{
const struct X11AtomPrimer
{
    X11AtomPrimer() { platform::primeWindowSystemAtoms(); }
} primer;
}
