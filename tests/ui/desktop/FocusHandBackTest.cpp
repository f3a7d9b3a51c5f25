// The focus as a dialog closes. A key that the server sent to a dialog which the program reads only
// once the dialog has left its modal state, or once its window has gone, acts in the window the
// focus goes back to (the main window; the preferences, when they are still modal beneath it), not
// in the dialog nor past a dialog still open. The keys go through the server, addressed to the
// dialog's window as an input tool addressed to a window sends them, before the dialog closes (or
// with the key that closes it); the program reads them after. And the server's focus goes back too.
// The hand-back follows the server's focus, which other tests move on the shared screen: these
// tests run alone (QZ_FOCUS_TESTS).

#include "support/FocusOnServer.h"
#include "support/KeyedWindow.h"
#include "support/MessageLoop.h"
#include "support/TestInput.h"
#include "ui/AlertDialogComponent.h"
#include "ui/ModalDialogState.h"
#include "ui/desktop/FocusHandBack.h"
#include "ui/desktop/WindowEventQueueWatcher.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
using qztest::KeyedWindow;
using qztest::windowOf;

// A dialog window as the framework's modal dialogs are: its close button hides it.
struct MessageWindow : juce::DialogWindow
{
    MessageWindow() : DialogWindow ("message", juce::Colours::white, false, true) {}
    void closeButtonPressed() override { setVisible (false); }
};

class FocusHandBackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ (xcb_connection_has_error (server), 0);
        ASSERT_TRUE (input.isOpen());
        // Tells the hand-back of each window that leaves its modal state.
        Singleton<ui::ModalDialogState>::getInstance();
        ui::FocusHandBack::install();
        // As in the application: events read while the program waited for an answer are handled.
        watcher = std::make_unique<ui::WindowEventQueueWatcher>();
    }

    void TearDown() override
    {
        watcher.reset();
        ui::FocusHandBack::uninstall();
        juce::DeletedAtShutdown::deleteAll();
    }

    // A key pressed, sent to the window; once this returns the server has queued it for the program.
    void sendKey (juce::Component& window, unsigned long keysym)
    {
        xcb_key_press_event_t event {};
        event.response_type = XCB_KEY_PRESS;
        event.detail = input.keycode (keysym);
        event.time = XCB_CURRENT_TIME;
        event.root = xcb_setup_roots_iterator (xcb_get_setup (server)).data->root;
        event.event = (xcb_window_t) (std::uintptr_t) window.getPeer()->getNativeHandle();
        event.same_screen = 1;
        char bytes[32] {};
        std::memcpy (bytes, &event, sizeof (event));
        xcb_send_event (server, 0, event.event, XCB_EVENT_MASK_KEY_PRESS, bytes);
        std::free (xcb_get_input_focus_reply (server, xcb_get_input_focus (server), nullptr));
    }

    xcb_connection_t* server = xcb_connect (nullptr, nullptr);
    qztest::TestInput input { std::getenv ("DISPLAY") };
    std::unique_ptr<ui::WindowEventQueueWatcher> watcher;

public:
    ~FocusHandBackTest() override { xcb_disconnect (server); }
};
} // namespace

TEST_F (FocusHandBackTest, AKeyForADialogThatHasClosedActsInTheWindowBeneath)
{
    struct Case { const char* what; bool beneathIsModal; bool deleted; };
    const Case cases[] = {
        { "a message over the main window, left its modal state",     false, false },
        { "a message over the main window, deleted while modal",      false, true },
        { "a message over the preferences, left its modal state",     true,  false },
        { "a message over the preferences, deleted while modal",      true,  true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        KeyedWindow main ("main", { 50, 50, 500, 400 });
        std::unique_ptr<KeyedWindow> preferences;
        if (c.beneathIsModal)
        {
            preferences = std::make_unique<KeyedWindow> ("preferences", juce::Rectangle<int> (100, 100, 300, 250));
            preferences->enterModalState (false);
        }
        auto message = std::make_unique<KeyedWindow> ("message", juce::Rectangle<int> (150, 150, 200, 100));
        message->enterModalState (false);
        ASSERT_TRUE (qztest::flushMessages());

        sendKey (*message, 'x');
        if (c.deleted)
            message.reset();
        else
            message->exitModalState (0);

        auto& beneath = c.beneathIsModal ? *preferences : main;
        EXPECT_TRUE (qztest::pumpUntil ([&] { return ! beneath.keys.isEmpty(); }, 5000)) << "the key went nowhere";
        EXPECT_EQ (beneath.keys, juce::Array<juce::KeyPress> { juce::KeyPress ('x') });
        if (message != nullptr)
            EXPECT_TRUE (message->keys.isEmpty());
        if (preferences != nullptr)
        {
            EXPECT_TRUE (main.keys.isEmpty()) << "the key went past the preferences, modal still";
            preferences->exitModalState (0);
        }
        message.reset();
        preferences.reset();
        ASSERT_TRUE (qztest::flushMessages());
    }
}

// Return, Escape or space and a letter sent together to a message: the key closes the message
// before the letter is handled, which then acts in the window beneath, not in the message.
TEST_F (FocusHandBackTest, ALetterSentWithTheKeyThatClosesAMessageActsInTheWindowBeneath)
{
    for (const unsigned long closingKey : { 0xff0dul, 0xff1bul, (unsigned long) ' ' })
    {
        SCOPED_TRACE (closingKey == 0xff0d ? "Return" : closingKey == 0xff1b ? "Escape" : "space");
        KeyedWindow main ("main", { 50, 50, 500, 400 });
        MessageWindow message;
        AlertDialogComponent content (AlertDialogComponent::kindOk, "message");
        message.setContentNonOwned (&content, true);
        message.setTopLeftPosition (100, 100);
        message.setVisible (true);
        message.enterModalState (false);
        ASSERT_TRUE (qztest::flushMessages());

        sendKey (message, closingKey);
        sendKey (message, 'x');

        EXPECT_TRUE (qztest::pumpUntil ([&] { return ! main.keys.isEmpty(); }, 5000)) << "the letter went nowhere";
        EXPECT_FALSE (message.isCurrentlyModal()) << "the key did not close the message";
        EXPECT_EQ (main.keys, juce::Array<juce::KeyPress> { juce::KeyPress ('x') });
        message.clearContentComponent();
    }
}

// The server's focus, not only the program's, goes back to the window beneath as a dialog that has
// it leaves its modal state, also where the framework would give that window back its own focus
// (the control it had when the focus left it) without asking the server for any. Moves the focus
// on the shared screen, so it runs alone (QZ_FOCUS_TESTS).
class FocusHandBackOnServer : public FocusHandBackTest
{
protected:
    xcb_window_t focused()
    {
        auto* reply = xcb_get_input_focus_reply (server, xcb_get_input_focus (server), nullptr);
        const auto window = reply != nullptr ? reply->focus : (xcb_window_t) XCB_NONE;
        std::free (reply);
        return window;
    }
};

TEST_F (FocusHandBackOnServer, TheServersFocusGoesBackAsTheDialogLeavesItsModalState)
{
    KeyedWindow main ("main", { 50, 50, 500, 400 });
    juce::Component content;
    juce::TextButton control ("control");
    content.setSize (480, 380);
    control.setBounds (10, 10, 100, 30);
    content.addAndMakeVisible (control);
    main.setContentNonOwned (&content, false);
    const auto other = xcb_generate_id (server);
    const auto* screen = xcb_setup_roots_iterator (xcb_get_setup (server)).data;
    xcb_create_window (server, XCB_COPY_FROM_PARENT, other, screen->root, 600, 600, 40, 40, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                       screen->root_visual, 0, nullptr);
    xcb_map_window (server, other);

    // The focus leaves the main window for another program's window while the control has the
    // program's: the framework keeps the control to give the focus back to (told here at once, as
    // it is by the focus event, which it may pass over when it reads it late).
    ASSERT_TRUE (qztest::pumpUntil ([&] { return qztest::focusWhenShown (server, windowOf (main)); }));
    ASSERT_TRUE (qztest::pumpUntil ([&] { return main.getPeer()->isFocused(); }));
    control.grabKeyboardFocus();
    ASSERT_TRUE (control.hasKeyboardFocus (false));
    ASSERT_TRUE (qztest::pumpUntil ([&] { return qztest::focusWhenShown (server, other); }));
    main.getPeer()->handleFocusLoss();
    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);
    ASSERT_EQ (main.getPeer()->getLastFocusedSubcomponent(), &control);

    MessageWindow message;
    message.setBounds (100, 100, 200, 100);
    message.setVisible (true);
    message.enterModalState (true);
    ASSERT_TRUE (qztest::pumpUntil ([&] { return focused() == windowOf (message); })) << "the message never had the focus";
    ASSERT_TRUE (qztest::flushMessages());

    message.exitModalState (0);
    EXPECT_TRUE (control.hasKeyboardFocus (false)) << "the program's focus is not back on the control";
    ASSERT_TRUE (qztest::flushMessages());
    EXPECT_EQ (focused(), windowOf (main)) << "the server's focus is not back on the main window";

    xcb_destroy_window (server, other);
    xcb_flush (server);
    main.clearContentComponent();
}
