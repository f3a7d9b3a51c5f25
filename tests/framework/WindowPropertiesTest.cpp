// Window properties that other clients set and the framework reads, as this build reads them
// (cmake/FrameworkPatches.cmake): only in the shape they are defined with. The framework took a
// long, or four, from whatever the property held, reading past the end of what the library had
// handed over.
// - A window's user time (_NET_WM_USER_TIME), sent with every activation request and focus change:
//   only a 32-bit CARDINAL is a time. Seen in the activation request that the server passes to
//   every client listening on the root window.
// - The frame a window manager announces (_NET_FRAME_EXTENTS): only four CARDINALs are a frame.

#include "platform/desktop/XcbReply.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace
{
using Connection = std::unique_ptr<xcb_connection_t, decltype (&xcb_disconnect)>;

xcb_atom_t atom (xcb_connection_t* c, const char* name)
{
    platform::XcbReply<xcb_intern_atom_reply_t> reply (
        xcb_intern_atom_reply (c, xcb_intern_atom (c, 0, (uint16_t) std::strlen (name), name), nullptr));
    return reply != nullptr ? reply->atom : (xcb_atom_t) XCB_ATOM_NONE;
}

// The time that the window's activation request carries, as a client listening on the root window
// sees it; nothing when no request came.
std::optional<uint32_t> timeSentWithActivation (xcb_connection_t* c, juce::ComponentPeer& peer)
{
    const auto window = (xcb_window_t) (std::uintptr_t) peer.getNativeHandle();
    const auto activeWindow = atom (c, "_NET_ACTIVE_WINDOW");
    peer.toFront (false);

    // The framework waits for the server after sending it: the copy is on its way here.
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    while (juce::Time::getMillisecondCounter() < end)
    {
        while (auto* event = xcb_poll_for_event (c))
        {
            std::unique_ptr<xcb_generic_event_t, decltype (&std::free)> owned (event, &std::free);
            if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                continue;
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*> (event);
            if (message->type == activeWindow && message->window == window)
                return message->data.data32[1];
        }
        juce::Thread::sleep (5);
    }
    return std::nullopt;
}
} // namespace

// A connection of the test's own to the server, beside the framework's.
class WindowProperties : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display: the framework makes no windows";
        ASSERT_EQ (xcb_connection_has_error (c), 0);
    }

    Connection connection { xcb_connect (nullptr, nullptr), &xcb_disconnect };
    xcb_connection_t* c = connection.get();
};

TEST_F (WindowProperties, OnlyA32BitCardinalIsSentAsTheWindowsUserTime)
{
    const auto root = xcb_setup_roots_iterator (xcb_get_setup (c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes (c, root, XCB_CW_EVENT_MASK, &mask);

    juce::Component window;
    window.setBounds (50, 50, 200, 100);
    window.addToDesktop (0);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto handle = (xcb_window_t) (std::uintptr_t) peer->getNativeHandle();
    const auto userTime = atom (c, "_NET_WM_USER_TIME");

    const uint32_t time = 123456;
    const uint8_t eightBits[] = { 1, 2 };
    const uint16_t sixteenBits[] = { 0x0302 };
    const struct
    {
        const char* what;
        uint8_t format;
        uint32_t items;
        const void* data;
        uint32_t expected;
    } cases[] = {
        { "a 32-bit CARDINAL", 32, 1, &time, time },
        { "two 8-bit values", 8, 2, eightBits, 0 },
        { "one 16-bit value", 16, 1, sixteenBits, 0 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.what);
        xcb_change_property (c, XCB_PROP_MODE_REPLACE, handle, userTime, XCB_ATOM_CARDINAL, testCase.format, testCase.items,
                             testCase.data);
        // A round trip: the property is there before the framework reads it.
        std::free (xcb_get_input_focus_reply (c, xcb_get_input_focus (c), nullptr));

        EXPECT_EQ (timeSentWithActivation (c, *peer), std::optional<uint32_t> (testCase.expected));
    }
}

TEST_F (WindowProperties, AFrameIsTakenOnlyWhenAllFourSidesAreAnnounced)
{
    const auto frameExtents = atom (c, "_NET_FRAME_EXTENTS");

    // Left, right, top, bottom.
    const uint32_t twoSides[] = { 3, 4 };
    const uint32_t fourSides[] = { 1, 2, 20, 5 };
    const struct
    {
        const char* what;
        uint32_t items;
        const uint32_t* values;
        std::optional<juce::BorderSize<int>> expected;
    } cases[] = {
        { "two values", 2, twoSides, std::nullopt },
        { "four values", 4, fourSides, juce::BorderSize<int> (20, 1, 5, 2) },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.what);
        juce::Component window;
        window.setBounds (50, 50, 200, 100);
        window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);

        xcb_change_property (c, XCB_PROP_MODE_REPLACE, (xcb_window_t) (std::uintptr_t) peer->getNativeHandle(), frameExtents,
                             XCB_ATOM_CARDINAL, 32, testCase.items, testCase.values);
        std::free (xcb_get_input_focus_reply (c, xcb_get_input_focus (c), nullptr));

        // A move reads the frame at once, for a window whose frame is not known yet.
        window.setBounds (60, 60, 200, 100);
        const auto frame = peer->getFrameSizeIfPresent();
        EXPECT_EQ ((bool) frame, testCase.expected.has_value());
        if (frame && testCase.expected)
            EXPECT_EQ (*frame, *testCase.expected);
    }
}
