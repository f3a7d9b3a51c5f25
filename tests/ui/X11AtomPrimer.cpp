// A bare X server (Xvfb without a window manager) has not interned the window-manager atoms
// that the framework sets on every new window without checking them, and the server then
// kills the process with BadAtom. Interning them before the framework connects avoids that.
// The connection stays open for the life of the process: when the last client leaves, the
// server resets and forgets its atoms.

#include <cstdlib>
#include <dlfcn.h>
#include <initializer_list>

namespace
{
struct X11AtomPrimer
{
    X11AtomPrimer()
    {
        if (std::getenv ("DISPLAY") == nullptr)
            return;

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

        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE" })
            internAtom (display, name, 0);

        if (flush != nullptr)
            flush (display);
    }
};

const X11AtomPrimer primer;
}
