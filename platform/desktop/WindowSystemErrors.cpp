#include "platform/desktop/WindowSystemErrors.h"

#include <atomic>
#include <dlfcn.h>

namespace platform
{
namespace
{
std::atomic<int> ignoredErrors { 0 };

// Xlib's handler type: int (Display*, XErrorEvent*). The arguments are not read.
int ignoreError (void*, void*)
{
    ++ignoredErrors;
    return 0;
}
} // namespace

void installTolerantWindowSystemErrorHandler()
{
    static bool installed = false;
    if (installed)
        return;

    // The library the framework loads at run time too; the handler is global to it.
    void* lib = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr)
        return;

    using Handler = int (*) (void*, void*);
    using SetErrorHandler = Handler (*) (Handler);
    if (auto setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (lib, "XSetErrorHandler")))
    {
        setErrorHandler (ignoreError);
        installed = true;
    }
}

int getNumIgnoredWindowSystemErrors()
{
    return ignoredErrors.load();
}
} // namespace platform
