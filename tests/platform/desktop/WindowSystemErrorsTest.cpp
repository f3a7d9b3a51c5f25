#include "platform/desktop/WindowSystemErrors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

// Tests share one X server: a window of another test process can vanish while this one asks
// about it. The error that follows must not end this process (the test main installs the
// tolerant handler, as the framework does for applications).
TEST (WindowSystemErrors, AQueryAboutAVanishedWindowDoesNotEndTheProcess)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";

    void* lib = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (lib, nullptr);

    using OpenDisplay = void* (*) (const char*);
    using QueryTree = int (*) (void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned int*);
    using Sync = int (*) (void*, int);
    using CloseDisplay = int (*) (void*);
    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (lib, "XOpenDisplay"));
    auto queryTree = reinterpret_cast<QueryTree> (dlsym (lib, "XQueryTree"));
    auto sync = reinterpret_cast<Sync> (dlsym (lib, "XSync"));
    auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (lib, "XCloseDisplay"));
    ASSERT_TRUE (openDisplay != nullptr && queryTree != nullptr && sync != nullptr && closeDisplay != nullptr);

    void* display = openDisplay (nullptr);
    ASSERT_NE (display, nullptr);

    const int before = platform::getNumIgnoredWindowSystemErrors();
    unsigned long root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // No client owns this id: the server answers BadWindow, as for a window that just went.
    EXPECT_EQ (queryTree (display, 0x1ffffff0ul, &root, &parent, &children, &count), 0);
    sync (display, 0);

    EXPECT_EQ (platform::getNumIgnoredWindowSystemErrors(), before + 1);
    closeDisplay (display);
}
