// The work area as WindowContentPlace reads it from the root window's properties that a window
// manager keeps (_NET_WORKAREA, four values for each desktop, and _NET_CURRENT_DESKTOP), on a
// server of the test's own: the shared one's root belongs to every test.

#include "platform/desktop/WindowContentPlace.h"
#include "platform/desktop/XcbReply.h"
#include "support/FramedDisplay.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <tuple>

namespace
{
xcb_atom_t atom (xcb_connection_t* c, const char* name)
{
    platform::XcbReply<xcb_intern_atom_reply_t> reply (
        xcb_intern_atom_reply (c, xcb_intern_atom (c, 0, (uint16_t) std::strlen (name), name), nullptr));
    return reply != nullptr ? reply->atom : (xcb_atom_t) XCB_ATOM_NONE;
}

std::optional<std::tuple<int, int, int, int>> fieldsOf (const std::optional<platform::WindowArea>& area)
{
    if (! area)
        return std::nullopt;
    return std::make_tuple (area->x, area->y, area->width, area->height);
}
} // namespace

TEST (WindowContentPlace, TheWorkAreaIsTheCurrentDesktopsOrNone)
{
    qztest::FramedDisplay server (qztest::FramedDisplay::WindowManager::none);
    if (server.getMissing().isNotEmpty())
        GTEST_SKIP() << server.getMissing().toStdString();
    ASSERT_TRUE (server.getProblem().isEmpty()) << server.getProblem();

    std::unique_ptr<xcb_connection_t, decltype (&xcb_disconnect)> connection (xcb_connect (server.getName().toRawUTF8(), nullptr),
                                                                              &xcb_disconnect);
    auto* c = connection.get();
    ASSERT_EQ (xcb_connection_has_error (c), 0);
    const auto root = xcb_setup_roots_iterator (xcb_get_setup (c)).data->root;

    // Two desktops.
    const uint32_t areas[] = { 0, 0, 100, 100, 10, 20, 300, 200 };
    xcb_change_property (c, XCB_PROP_MODE_REPLACE, root, atom (c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 32, 8, areas);

    const struct
    {
        const char* what;
        uint32_t desktop;
        std::optional<std::tuple<int, int, int, int>> expected;
    } cases[] = {
        { "the second desktop", 1, std::make_tuple (10, 20, 300, 200) },
        { "a desktop past the list", 2, std::nullopt },
        { "a number whose offset wraps round to the second desktop's", 0x40000001u, std::nullopt },
    };

    const ScopedEnvironment display ("DISPLAY", server.getName().toRawUTF8());
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.what);
        xcb_change_property (c, XCB_PROP_MODE_REPLACE, root, atom (c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                             &testCase.desktop);
        // A round trip: the server has the desktop before the place asks for it.
        std::free (xcb_get_input_focus_reply (c, xcb_get_input_focus (c), nullptr));

        platform::WindowContentPlace place;
        EXPECT_EQ (fieldsOf (place.workArea()), testCase.expected);
    }
}
