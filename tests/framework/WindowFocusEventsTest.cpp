// A window's focus events, read late. The program moves the server's focus to one of its windows
// (the main window brought to the front at the start); before it reads the events of that move,
// the user gives the focus back to the window it left (a click on the preset window, keys typed
// into it). The framework judges each focus event by where the server's focus is when it reads
// it: the loss of the window left was passed over (the focus is back there), and so was the gain
// that followed (the window still counted as focused), and the program's focus stayed in the other
// window, where the keys the server sent to this one then acted. As this build changes it
// (cmake/FrameworkPatches.cmake), a gain read while the program's focus is elsewhere gives it the
// focus. Moves the focus on the shared screen, so it runs alone (QZ_FOCUS_TESTS).

#include "support/FocusOnServer.h"
#include "support/KeyedWindow.h"
#include "support/MessageLoop.h"
#include "support/TestInput.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace
{
using qztest::KeyedWindow;
using qztest::windowOf;
} // namespace

TEST (WindowFocusEvents, AWindowGivenTheFocusBackBeforeTheProgramReadItsLossTakesTheKeysTypedThen)
{
    const std::unique_ptr<xcb_connection_t, decltype (&xcb_disconnect)> connection (xcb_connect (nullptr, nullptr), &xcb_disconnect);
    auto* server = connection.get();
    ASSERT_EQ (xcb_connection_has_error (server), 0);
    qztest::TestInput input (std::getenv ("DISPLAY"));
    ASSERT_TRUE (input.isOpen());
    KeyedWindow presets ("presets", { 600, 50, 300, 300 });
    KeyedWindow main ("main", { 50, 50, 500, 400 });
    ASSERT_TRUE (qztest::pumpUntil ([&] { return qztest::focusWhenShown (server, windowOf (presets)); }));
    ASSERT_TRUE (qztest::pumpUntil ([&] { return presets.hasKeyboardFocus (true); })) << "the preset window never had the focus";

    // Nothing is read between the program's move and the user's.
    main.toFront (true);
    ASSERT_TRUE (main.hasKeyboardFocus (true)) << "the main window did not take the focus";
    ASSERT_TRUE (qztest::focusWhenShown (server, windowOf (presets)));

    EXPECT_TRUE (qztest::pumpUntil ([&] { return presets.hasKeyboardFocus (true); }, 5000))
        << "the program's focus stayed in the main window, the server's is in the preset window";
    ASSERT_TRUE (input.key (input.keycode ('x'), true) && input.key (input.keycode ('x'), false));
    input.sync();
    EXPECT_TRUE (qztest::pumpUntil ([&] { return ! presets.keys.isEmpty() || ! main.keys.isEmpty(); }, 5000)) << "the key went nowhere";
    EXPECT_EQ (presets.keys, juce::Array<juce::KeyPress> { juce::KeyPress ('x') });
    EXPECT_TRUE (main.keys.isEmpty()) << "the key typed into the preset window acted in the main window";
    ASSERT_TRUE (qztest::flushMessages());
}
