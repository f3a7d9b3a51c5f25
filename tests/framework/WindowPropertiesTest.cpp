// Window properties that other clients set and the framework reads, as this build reads them
// (cmake/FrameworkPatches.cmake): only in the shape they are defined with. The framework took a
// long, or four, from whatever the property held, reading past the end of what the library had
// handed over.
// - A window's user time (_NET_WM_USER_TIME), sent with every activation request and focus change:
//   only a 32-bit CARDINAL is a time. Seen in the activation request that the server passes to
//   every client listening on the root window.
// - The frame a window manager announces (_NET_FRAME_EXTENTS): only four CARDINALs are a frame.
// - What another program drops on a window, which its owner writes there as a property, read in
//   pieces: only 8-bit data, all of it, is a drop's content. The framework took 32-bit values as
//   bytes, with the library's padding between them, and delivered files named from those bytes; and
//   when a piece could not be read, what had come before it, its last name cut short.
// - A pasted text, which the clipboard's owner writes as a property of the framework's message
//   window: read whole. The framework read its first 400000 bytes and dropped the rest.

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "platform/desktop/XcbReply.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace juce
{
extern ::Window juce_messageWindowHandle;   // where the framework has a selection's owner put its answer
}

namespace
{
using TestConnection = std::unique_ptr<xcb_connection_t, decltype (&xcb_disconnect)>;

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

    TestConnection connection { xcb_connect (nullptr, nullptr), &xcb_disconnect };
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

namespace
{
// A window that takes dropped files and keeps, for each drop, how many names it was given and the
// last of them ("2: /tmp/b").
struct DropTarget : public juce::Component, public juce::FileDragAndDropTarget
{
    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    void filesDropped (const juce::StringArray& files, int, int) override
    {
        dropped.push_back (std::to_string (files.size()) + ": " + files[files.size() - 1].toStdString());
    }

    std::vector<std::string> dropped;
};

// The framework's reads of a drop's pieces after the first fail, as the server answers once the
// owner has shortened the property meanwhile.
class LaterPiecesUnreadable
{
public:
    LaterPiecesUnreadable()
    {
        auto* x = juce::X11Symbols::getInstance();
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            dropProperty = x->xInternAtom (juce::XWindowSystem::getInstance()->getDisplay(), "JXSelectionWindowProperty", False);
        }
        library = x->xGetWindowProperty;
        x->xGetWindowProperty = &read;
    }

    ~LaterPiecesUnreadable() { juce::X11Symbols::getInstance()->xGetWindowProperty = library; }

private:
    static int read (::Display* display, ::Window window, Atom property, long offset, long length, Bool remove, Atom type,
                     Atom* actualType, int* actualFormat, unsigned long* items, unsigned long* left, unsigned char** data)
    {
        if (property != dropProperty || offset == 0)
            return library (display, window, property, offset, length, remove, type, actualType, actualFormat, items, left, data);
        *actualType = None;
        *actualFormat = 0;
        *items = *left = 0;
        *data = nullptr;
        return BadValue;
    }

    static inline juce::X11Symbols::XGetWindowProperty library = nullptr;
    static inline Atom dropProperty = None;
};

// Another program dragging a file list over a window and dropping it there, as the drag-and-drop
// protocol has it: it owns the drag's selection and writes the list, in the format it is given, to
// the property the window asks for.
class DropSource
{
public:
    DropSource (xcb_connection_t* connection, xcb_window_t targetWindow, uint8_t listFormat, std::vector<uint8_t> listBytes)
        : c (connection), target (targetWindow), format (listFormat), bytes (std::move (listBytes))
    {
        window = xcb_generate_id (c);
        xcb_create_window (c, XCB_COPY_FROM_PARENT, window, xcb_setup_roots_iterator (xcb_get_setup (c)).data->root, 0, 0, 1, 1, 0,
                           XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        selection = atom (c, "XdndSelection");
        xcb_set_selection_owner (c, window, selection, XCB_CURRENT_TIME);
    }

    ~DropSource() { xcb_destroy_window (c, window); xcb_flush (c); }

    // Enters the window, moves to 'at' (on the screen) and drops there; false when the window did
    // not answer each step in time.
    bool dropAt (juce::Point<int> at)
    {
        const auto position = ((uint32_t) at.x << 16) | (uint32_t) at.y;
        return send ("XdndEnter", { window, 3u << 24, atom (c, "text/uri-list"), 0, 0 }) && answerUntil ("XdndStatus")
            && send ("XdndPosition", { window, 0, position, XCB_CURRENT_TIME, atom (c, "XdndActionCopy") }) && answerUntil ("XdndStatus")
            && send ("XdndDrop", { window, 0, XCB_CURRENT_TIME, 0, 0 }) && answerUntil ("XdndFinished");
    }

private:
    bool send (const char* type, const std::array<uint32_t, 5>& values)
    {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target;
        message.type = atom (c, type);
        std::copy (values.begin(), values.end(), message.data.data32);
        char event[32] {};
        std::memcpy (event, &message, sizeof (message));
        xcb_send_event (c, 0, target, 0, event);
        return xcb_flush (c) > 0;
    }

    // Runs the window's message loop, giving it the list whenever it asks, until its answer of
    // that type comes.
    bool answerUntil (const char* answer)
    {
        const auto awaited = atom (c, answer);
        auto answered = false;
        return qztest::pumpUntil ([&]
        {
            while (! answered)
            {
                std::unique_ptr<xcb_generic_event_t, decltype (&std::free)> event (xcb_poll_for_event (c), &std::free);
                if (event == nullptr)
                    break;
                const auto type = event->response_type & 0x7f;
                if (type == XCB_SELECTION_REQUEST)
                    give (*reinterpret_cast<const xcb_selection_request_event_t*> (event.get()));
                else if (type == XCB_CLIENT_MESSAGE)
                    answered = reinterpret_cast<const xcb_client_message_event_t*> (event.get())->type == awaited;
            }
            return answered;
        });
    }

    void give (const xcb_selection_request_event_t& request)
    {
        xcb_change_property (c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, request.target, format,
                             (uint32_t) (bytes.size() / (format / 8)), bytes.data());
        xcb_selection_notify_event_t notify {};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = request.property;
        char event[32] {};
        std::memcpy (event, &notify, sizeof (notify));
        xcb_send_event (c, 0, request.requestor, 0, event);
        xcb_flush (c);
    }

    xcb_connection_t* c;
    xcb_window_t target, window = XCB_WINDOW_NONE;
    xcb_atom_t selection = XCB_ATOM_NONE;
    uint8_t format;
    std::vector<uint8_t> bytes;
};
} // namespace

TEST_F (WindowProperties, ADropIsTakenOnlyWholeAndFromBytes)
{
    // 28 bytes: as many 8-bit values, or seven 32-bit ones.
    const std::string name = "file:///tmp/qz-drop/ab.syx\r\n";
    // More than the framework reads at once (65536 32-bit units).
    std::string names;
    for (int i = 0; i < 10000; ++i)
        names += "file:///tmp/qz-drop/" + std::to_string (i) + ".syx\r\n";

    const struct
    {
        const char* what;
        const std::string& list;
        uint8_t format;
        bool laterPiecesUnreadable;
        std::vector<std::string> expected;
    } cases[] = {
        { "a name as bytes", name, 8, false, { "1: /tmp/qz-drop/ab.syx" } },
        { "a name as 32-bit values", name, 32, false, {} },
        { "a long list", names, 8, false, { "10000: /tmp/qz-drop/9999.syx" } },
        { "a long list, its second piece unreadable", names, 8, true, {} },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.what);
        DropTarget window;
        window.setBounds (60, 60, 200, 100);
        window.addToDesktop (0);
        window.setVisible (true);
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);

        std::optional<LaterPiecesUnreadable> unreadable;
        if (testCase.laterPiecesUnreadable)
            unreadable.emplace();

        DropSource source (c, (xcb_window_t) (std::uintptr_t) peer->getNativeHandle(), testCase.format,
                           std::vector<uint8_t> (testCase.list.begin(), testCase.list.end()));
        ASSERT_TRUE (source.dropAt (window.getScreenBounds().getCentre()));
        // The drop is delivered by a message posted before the window told the source it was done.
        ASSERT_TRUE (qztest::flushMessages());

        EXPECT_EQ (window.dropped, testCase.expected);
    }
}

TEST_F (WindowProperties, APastedTextIsReadWhole)
{
    const auto clipboard = atom (c, "CLIPBOARD");
    const auto utf8 = atom (c, "UTF8_STRING");
    const auto answerProperty = atom (c, "JUCE_SEL");
    juce::XWindowSystem::getInstance();   // which makes the message window
    const auto requestor = (xcb_window_t) juce::juce_messageWindowHandle;
    ASSERT_NE (requestor, (xcb_window_t) XCB_WINDOW_NONE);

    const auto owner = xcb_generate_id (c);
    xcb_create_window (c, XCB_COPY_FROM_PARENT, owner, xcb_setup_roots_iterator (xcb_get_setup (c)).data->root, 0, 0, 1, 1, 0,
                       XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner (c, owner, clipboard, XCB_CURRENT_TIME);

    // More than the framework reads at once (100000 32-bit units), its end marked.
    std::string longText;
    while (longText.size() < 500000)
        longText += "parvoline qz " + std::to_string (longText.size()) + "\n";
    longText += "end";

    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        { "a short text", "qz \xc3\xa9" },
        { "a text longer than one piece", longText },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.what);
        // The answer is there before the framework asks: it waits at most 200 ms for one, which
        // a thread answering on a loaded machine cannot promise. It takes the first answer of its
        // message window to come.
        xcb_change_property (c, XCB_PROP_MODE_REPLACE, requestor, answerProperty, utf8, 8, (uint32_t) testCase.text.size(),
                             testCase.text.data());
        xcb_selection_notify_event_t notify {};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.requestor = requestor;
        notify.selection = clipboard;
        notify.target = utf8;
        notify.property = answerProperty;
        char event[32] {};
        std::memcpy (event, &notify, sizeof (notify));
        xcb_send_event (c, 0, requestor, 0, event);
        std::free (xcb_get_input_focus_reply (c, xcb_get_input_focus (c), nullptr));

        const auto pasted = juce::SystemClipboard::getTextFromClipboard().toStdString();
        EXPECT_EQ (pasted.size(), testCase.text.size());
        EXPECT_TRUE (pasted == testCase.text) << "ends \"" << pasted.substr (pasted.size() - std::min<size_t> (pasted.size(), 20)) << "\"";
    }

    xcb_destroy_window (c, owner);
    xcb_flush (c);
}
