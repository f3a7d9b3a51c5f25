// A window's user time, as this build reads it (cmake/FrameworkPatches.cmake): the framework sends
// it with every activation request and focus change. Only a 32-bit CARDINAL _NET_WM_USER_TIME is a
// time; a property of 8 or 16 bits is none, where the framework read a long from it, past the end
// of what the library had handed over, and sent those bytes. Seen in the activation request that
// the server passes to every client listening on the root window.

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

TEST (WindowUserTime, OnlyA32BitCardinalIsSentAsTheWindowsUserTime)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display: the framework makes no windows";

    std::unique_ptr<xcb_connection_t, decltype (&xcb_disconnect)> connection (xcb_connect (nullptr, nullptr), &xcb_disconnect);
    auto* c = connection.get();
    ASSERT_EQ (xcb_connection_has_error (c), 0);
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
