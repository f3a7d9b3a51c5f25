#include "platform/desktop/WindowSystemAtoms.h"

#include <cstdlib>
#include <dlfcn.h>
#include <initializer_list>

namespace platform
{
namespace
{
// Kept for the life of the process (see the header); held here so it stays reachable.
void* primingDisplay = nullptr;
}

void primeWindowSystemAtoms()
{
    static bool primed = false;
    if (primed || std::getenv ("DISPLAY") == nullptr)
        return;
    primed = true;

    // Loaded at run time, as the framework loads the X libraries itself.
    void* lib = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr)
        return;

    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    using Flush = int (*) (void*);

    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (lib, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<InternAtom> (dlsym (lib, "XInternAtom"));
    auto flush = reinterpret_cast<Flush> (dlsym (lib, "XFlush"));

    if (openDisplay == nullptr || internAtom == nullptr)
        return;

    void* display = openDisplay (nullptr);
    if (display == nullptr)
        return;

    primingDisplay = display;

    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                              "WM_CHANGE_STATE", "WM_STATE" })
        internAtom (display, name, 0);

    if (flush != nullptr)
        flush (display);
}
}
