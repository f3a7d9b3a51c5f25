/*
 * Delivers key events to one X window the way an input tool aimed at that window does, over two
 * channels held by a private Impl. The test extension, through TestInput, types keys while the
 * window has the focus and holds keys whatever the focus. An xcb connection handles focus queries,
 * atom lookups, synthetic events, keyboard grabs and the keymap. Impl opens both on the same
 * display, and every public call first checks isOpen, so a failed connection or a missing root
 * window makes each return false or empty. sendChord picks its channel per event by which window
 * holds the focus at that moment, so calling activate first makes the keys typed rather than sent
 * as events.
 */
#include "support/WindowKeyTool.h"
#include "support/TestInput.h"

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace qztest
{
// The test extension only through the X library (loaded as the framework loads it), the rest on
// an xcb connection, where a request to a window that is gone returns its error instead of ending
// the process.
struct WindowKeyTool::Impl
{
    // The test-extension input and the xcb connection open the same display, so the focus read
    // over xcb and the keys typed through input belong to one server.
    explicit Impl (const juce::String& displayName) : input (displayName)
    {
        c = xcb_connect (displayName.toRawUTF8(), nullptr);
        // The root window is looked up only on a healthy connection; left at XCB_NONE it makes
        // isOpen false, and each public call then returns before touching the connection.
        if (xcb_connection_has_error (c) == 0)
            root = xcb_setup_roots_iterator (xcb_get_setup (c)).data->root;
    }

    ~Impl()
    {
        if (c != nullptr)
            xcb_disconnect (c);
    }

    xcb_window_t focus()
    {
        // A round trip to the server; a failed reply gives XCB_NONE, which matches no real window,
        // so callers see the window as not focused. The reply is allocated by xcb and freed here.
        auto* reply = xcb_get_input_focus_reply (c, xcb_get_input_focus (c), nullptr);
        const auto window = reply != nullptr ? reply->focus : (xcb_window_t) XCB_NONE;
        std::free (reply);
        return window;
    }

    xcb_atom_t atom (const char* name)
    {
        // only_if_exists is 0, so the server creates the atom if it does not exist yet; a failed
        // reply yields XCB_NONE.
        auto* reply = xcb_intern_atom_reply (c, xcb_intern_atom (c, 0, (uint16_t) std::strlen (name), name), nullptr);
        const auto a = reply != nullptr ? reply->atom : (xcb_atom_t) XCB_NONE;
        std::free (reply);
        return a;
    }

    // One key event to the window, as the tool sends it; false when the window is gone.
    bool send (xcb_window_t window, unsigned char code, bool press, uint16_t state)
    {
        // The focused window gets a real keystroke through the test extension, synced so it
        // reaches the server before the pause that follows; this branch reports true without
        // checking the window any further.
        if (focus() == window)
        {
            input.key (code, press);
            input.sync();
            return true;
        }
        xcb_key_press_event_t event {};
        event.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        event.detail = code;
        event.time = XCB_CURRENT_TIME;
        event.root = root;
        event.event = window;
        event.child = XCB_NONE;
        event.root_x = event.root_y = event.event_x = event.event_y = 1;
        event.state = state;
        event.same_screen = 1;
        // send_event takes the event as a 32-byte block, so the struct is copied into a zeroed
        // buffer of that size.
        char bytes[32] {};
        std::memcpy (bytes, &event, sizeof (event));
        // Propagate is 1 and the mask matches press or release. The checked request waits for the
        // server's answer, so a vanished window shows up here as an error reply; only its presence
        // is returned.
        auto* error = xcb_request_check (c, xcb_send_event_checked (c, 1, window, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE, bytes));
        std::free (error);
        return error == nullptr;
    }

    TestInput input;
    xcb_connection_t* c = nullptr;
    xcb_window_t root = XCB_NONE;
};

WindowKeyTool::WindowKeyTool (const juce::String& displayName) : impl (std::make_unique<Impl> (displayName)) {}

WindowKeyTool::~WindowKeyTool() = default;

bool WindowKeyTool::isOpen() const noexcept
{
    // Both channels must be up: the test-extension input and an xcb connection that produced a
    // root window.
    return impl->input.isOpen() && impl->root != XCB_NONE;
}

bool WindowKeyTool::activate (unsigned int window, int timeoutMs)
{
    if (! isOpen())
        return false;
    // An EWMH _NET_ACTIVE_WINDOW client message, sent to the root with the substructure masks so
    // the window manager receives it rather than the window itself.
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = impl->atom ("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2; // asked for by a pager, not an application
    message.data.data32[1] = XCB_CURRENT_TIME;
    char bytes[32] {};
    std::memcpy (bytes, &message, sizeof (message));
    xcb_send_event (impl->c, 0, impl->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, bytes);
    xcb_flush (impl->c);

    // Polls the focus every 20 ms; with the default 10000 ms timeout that is about 500 checks. A
    // window manager that ignores the request ends in false.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (impl->focus() != window)
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (20);
    }
    return true;
}

bool WindowKeyTool::sendChord (unsigned int window, std::initializer_list<unsigned long> keysyms)
{
    if (! isOpen())
        return false;

    struct Key
    {
        unsigned char code;
        uint16_t modifier;
    };
    std::vector<Key> keys;
    for (const auto keysym : keysyms)
    {
        // Every keysym is resolved before any key is sent, so a keysym with no keycode on this
        // server fails the whole chord with nothing pressed.
        const auto code = impl->input.keycode (keysym);
        if (code == 0)
            return false;
        // Shift_L/R, Control_L/R, Alt_L/R: what they add to the state of the keys after them.
        const uint16_t modifier = keysym == 0xffe1 || keysym == 0xffe2 ? XCB_MOD_MASK_SHIFT
                                : keysym == 0xffe3 || keysym == 0xffe4 ? XCB_MOD_MASK_CONTROL
                                : keysym == 0xffe9 || keysym == 0xffea ? XCB_MOD_MASK_1 : 0;
        keys.push_back ({ code, modifier });
    }

    // A pause after every press and every release; a two-key chord has four events and so takes
    // about 48 ms.
    constexpr int pauseMs = 12;
    // state carries the modifiers of keys already pressed: for Control_L then c, Control_L is
    // pressed with state 0, c is pressed and released with the Control mask, and Control_L is
    // released with the mask still set before it is cleared.
    uint16_t state = 0;
    for (const auto& key : keys)
    {
        if (! impl->send (window, key.code, true, state))
            return false;
        state |= key.modifier;
        juce::Thread::sleep (pauseMs);
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
    {
        if (! impl->send (window, key->code, false, state))
            return false;
        state &= (uint16_t) ~key->modifier;
        juce::Thread::sleep (pauseMs);
    }
    return true;
}

bool WindowKeyTool::hold (std::initializer_list<unsigned long> keysyms, bool down)
{
    if (! isOpen())
        return false;
    for (const auto keysym : keysyms)
    {
        const auto code = impl->input.keycode (keysym);
        if (code == 0)
            return false;
        // Keys go through the test extension one by one whatever window has the focus, and one
        // sync at the end pushes them to the server; the first keysym with no keycode ends the
        // call with false.
        impl->input.key (code, down);
    }
    impl->input.sync();
    return true;
}

bool WindowKeyTool::grabKeyboard (bool grab)
{
    if (! isOpen())
        return false;
    if (! grab)
    {
        // Checked, so a refusal by the server comes back as an error reply and turns into false.
        auto* error = xcb_request_check (impl->c, xcb_ungrab_keyboard_checked (impl->c, XCB_CURRENT_TIME));
        std::free (error);
        return error == nullptr;
    }
    // owner_events 0 on the root with both modes asynchronous: the tool's connection takes every
    // key event until it ungrabs, and the server keeps processing input meanwhile. Anything but
    // GrabSuccess, a failed reply included, is false.
    auto* reply = xcb_grab_keyboard_reply (impl->c, xcb_grab_keyboard (impl->c, 0, impl->root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                                                       XCB_GRAB_MODE_ASYNC), nullptr);
    const bool grabbed = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free (reply);
    return grabbed;
}

std::vector<int> WindowKeyTool::heldKeys()
{
    std::vector<int> held;
    if (! isOpen())
        return held;
    auto* reply = xcb_query_keymap_reply (impl->c, xcb_query_keymap (impl->c), nullptr);
    if (reply == nullptr)
        return held;
    // The keymap reply is a 256-bit mask, one bit per keycode: keycode 37 is bit 5 of byte 4,
    // since 37 / 8 = 4 and 37 % 8 = 5.
    for (int code = 0; code < 256; ++code)
        if ((reply->keys[code / 8] & (1u << (code % 8))) != 0)
            held.push_back (code);
    std::free (reply);
    return held;
}
} // namespace qztest
