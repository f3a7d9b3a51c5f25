/*
 * Loads the X client library and its test extension at run time, resolves seven entry points and
 * opens a display connection of its own, so keys, pointer motion and button presses are injected
 * in the server as if from real devices. The other methods expect isOpen() to be true and call the
 * resolved pointers on that connection.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <dlfcn.h>

namespace qztest
{
// The server's test extension on a connection of its own, so that the program sees input as from a
// keyboard and a mouse (the keys held in the server's state too). The libraries stay loaded, as the
// framework keeps its own.
class TestInput
{
public:
    explicit TestInput (const juce::String& displayName)
    {
        void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        void* xtst = dlopen ("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        // When either library is missing, display stays null and isOpen() reports false.
        if (x11 == nullptr || xtst == nullptr)
            return;
        openDisplay = reinterpret_cast<decltype (openDisplay)> (dlsym (x11, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<decltype (closeDisplay)> (dlsym (x11, "XCloseDisplay"));
        keycodeOf = reinterpret_cast<decltype (keycodeOf)> (dlsym (x11, "XKeysymToKeycode"));
        syncDisplay = reinterpret_cast<decltype (syncDisplay)> (dlsym (x11, "XSync"));
        fakeKey = reinterpret_cast<decltype (fakeKey)> (dlsym (xtst, "XTestFakeKeyEvent"));
        fakeMotion = reinterpret_cast<decltype (fakeMotion)> (dlsym (xtst, "XTestFakeMotionEvent"));
        fakeButton = reinterpret_cast<decltype (fakeButton)> (dlsym (xtst, "XTestFakeButtonEvent"));
        // The display is opened only when all seven functions resolved.
        if (openDisplay != nullptr && closeDisplay != nullptr && keycodeOf != nullptr && syncDisplay != nullptr
            && fakeKey != nullptr && fakeMotion != nullptr && fakeButton != nullptr)
            display = openDisplay (displayName.toRawUTF8());
    }

    ~TestInput()
    {
        if (display != nullptr)
            closeDisplay (display);
    }

    bool isOpen() const noexcept { return display != nullptr; }
    // Returns 0 when the server's keymap holds no key for that keysym.
    unsigned char keycode (unsigned long keysym) const { return keycodeOf (display, keysym); }
    bool key (unsigned int code, bool down) { return fakeKey (display, code, down ? 1 : 0, 0) != 0; }
    // Screen -1 moves the pointer on the screen it is on now; the last argument 0 means no delay.
    bool moveTo (juce::Point<int> p) { return fakeMotion (display, -1, p.x, p.y, 0) != 0; }
    // Button 1 is the primary button.
    bool button (bool down) { return fakeButton (display, 1, down ? 1 : 0, 0) != 0; }
    // Waits until the server has handled every request sent so far, so faked events have reached
    // it before the test checks.
    void sync() { syncDisplay (display, 0); }

private:
    // Xlib's and XTest's signatures, with the display pointer held as void*.
    void* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (void*) = nullptr;
    unsigned char (*keycodeOf) (void*, unsigned long) = nullptr;
    int (*syncDisplay) (void*, int) = nullptr;
    int (*fakeKey) (void*, unsigned int, int, unsigned long) = nullptr;
    int (*fakeMotion) (void*, int, int, int, unsigned long) = nullptr;
    int (*fakeButton) (void*, unsigned int, int, unsigned long) = nullptr;
    void* display = nullptr;
};
} // namespace qztest
