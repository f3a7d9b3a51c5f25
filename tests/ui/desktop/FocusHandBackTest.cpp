// A key that the server sent to a dialog which the program reads only once the dialog has left its
// modal state, or once its window has gone, acts in the window the focus goes back to: a dialog
// still modal beneath it, else the first window shown. The keys go through the server, addressed
// to the dialog's window as an input tool addressed to a window sends them, before the dialog
// closes (or with the key that closes it); the program reads them after.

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
class KeyedWindow : public juce::DocumentWindow,
                    private juce::KeyListener
{
public:
    KeyedWindow (const juce::String& name, juce::Rectangle<int> bounds) : DocumentWindow (name, juce::Colours::white, 0, true)
    {
        setBounds (bounds);
        setVisible (true);
        addKeyListener (this);
    }

    ~KeyedWindow() override { removeKeyListener (this); }

    juce::Array<juce::KeyPress> keys;

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        keys.add (key);
        return true;
    }
};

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
