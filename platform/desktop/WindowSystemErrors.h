#pragma once

namespace platform
{
// The framework installs a tolerant X error handler only for an application object. Without one
// (test programs) Xlib's default handler ends the process on any protocol error, such as a query
// about a window that another client has just destroyed. This installs a handler that counts
// protocol errors and ignores them, for every display of the process. Does nothing without the
// X library.
void installTolerantWindowSystemErrorHandler();

// The protocol errors ignored since the handler was installed.
int getNumIgnoredWindowSystemErrors();
}
