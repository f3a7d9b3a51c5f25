// The tooltip window on the test screen: it follows the pointer, and shows a tip, while a window
// of the program has the keyboard focus; when a window of another program takes the focus it
// stops (and hides the tip it showed), and it starts again when the program's window has the
// focus once more. The focus moves through the X server, as a window manager moves it on a
// person's click; the pointer reaches the framework through the window, as the server's pointer
// events do.

#include "support/MessageLoop.h"
#include "support/SimulatedMouse.h"
#include "ui/desktop/WindowEventQueueWatcher.h"
#include "ui/desktop/ForegroundTooltipWindow.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace
{
// Another client of the server, with a window in a corner of the screen, that hands the focus
// around.
class OtherProgram
{
public:
    OtherProgram()
    {
        const auto* screen = xcb_setup_roots_iterator (xcb_get_setup (connection)).data;
        xcb_create_window (connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 40, 40, 0,
                           XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window (connection, window);
        xcb_flush (connection);
    }

    ~OtherProgram() { xcb_disconnect (connection); }

    // False while the window is not shown yet.
    bool focus (xcb_window_t target)
    {
        auto* attributes = xcb_get_window_attributes_reply (connection, xcb_get_window_attributes (connection, target), nullptr);
        const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free (attributes);
        if (! viewable)
            return false;
        auto* error = xcb_request_check (connection, xcb_set_input_focus_checked (connection, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME));
        std::free (error);
        return error == nullptr;
    }

    bool takeTheFocus() { return focus (window); }

private:
    xcb_connection_t* connection = xcb_connect (nullptr, nullptr);
    xcb_window_t window = xcb_generate_id (connection);
};

struct WindowWithATip : juce::DocumentWindow
{
    WindowWithATip() : juce::DocumentWindow ("tooltips", juce::Colours::darkgrey, 0)
    {
        button.setTooltip ("the tip");
        button.setSize (200, 100);
        setContentNonOwned (&button, true);
        setTopLeftPosition (300, 300);
        setVisible (true);
    }

    xcb_window_t handle() { return (xcb_window_t) (std::uintptr_t) getPeer()->getNativeHandle(); }

    juce::TextButton button { "with a tip" };
};
} // namespace

TEST (ForegroundTooltipWindow, FollowsThePointerOnlyWhileAWindowOfTheProgramHasTheFocus)
{
    WindowWithATip window;
    // As in the application, from the first window on no event waits in the X library's queue.
    ui::WindowEventQueueWatcher watcher;
    ui::ForegroundTooltipWindow tooltips (100);
    OtherProgram other;
    ASSERT_TRUE (qztest::pumpUntil ([&] { return other.takeTheFocus(); }));
    ASSERT_TRUE (qztest::flushMessages());
    EXPECT_FALSE (tooltips.isFollowingThePointer());

    ASSERT_TRUE (qztest::pumpUntil ([&] { return other.focus (window.handle()); }));
    ASSERT_TRUE (qztest::pumpUntil ([&] { return tooltips.isFollowingThePointer(); }));

    // The pointer rests on the button: the tip comes.
    const auto centre = window.button.getLocalBounds().getCentre();
    juce::Desktop::setMousePosition (window.button.localPointToGlobal (centre));
    qztest::SimulatedMouse mouse (window);
    mouse.moveTo (window.button, centre);
    ASSERT_TRUE (qztest::pumpUntil ([&] { return tooltips.isVisible(); }));

    ASSERT_TRUE (other.takeTheFocus());
    ASSERT_TRUE (qztest::pumpUntil ([&] { return ! tooltips.isFollowingThePointer(); }));
    EXPECT_FALSE (tooltips.isVisible());

    // Back in front, the tip comes again for the pointer resting where it was.
    ASSERT_TRUE (other.focus (window.handle()));
    ASSERT_TRUE (qztest::pumpUntil ([&] { return tooltips.isFollowingThePointer(); }));
    EXPECT_TRUE (qztest::pumpUntil ([&] { return tooltips.isVisible(); }));
}
