// The tooltip window on the test screen, told where the pointer is by the pointer's own events:
// the server's pointer moves, clicks and keys through its test extension, as a hand makes them.
// A tip comes once the pointer rests on a component that has one, while a window of the program
// has the keyboard focus; it goes on a move away, a click or a key, and after those it does not
// come back until the pointer moves. When a window of another program takes the focus the tooltip
// window stops following (and hides the tip it showed), and it starts again when the program's
// window has the focus once more. The focus moves through the X server, as a window manager moves
// it on a person's click.

#include "support/FocusOnServer.h"
#include "support/MessageLoop.h"
#include "support/TestInput.h"
#include "ui/desktop/WindowEventQueueWatcher.h"
#include "ui/desktop/ForegroundTooltipWindow.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>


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
    bool focus (xcb_window_t target) { return qztest::focusWhenShown (connection, target); }

    bool takeTheFocus() { return focus (window); }

private:
    xcb_connection_t* connection = xcb_connect (nullptr, nullptr);
    xcb_window_t window = xcb_generate_id (connection);
};

// Three buttons side by side: two with tips of their own, one without.
struct WindowWithTips : juce::DocumentWindow
{
    WindowWithTips() : juce::DocumentWindow ("tooltips", juce::Colours::darkgrey, 0)
    {
        withTip.setTooltip ("the tip");
        otherTip.setTooltip ("another tip, longer");
        content.setSize (600, 100);
        for (auto* button : { &withTip, &otherTip, &noTip })
            content.addAndMakeVisible (button);
        withTip.setBounds (0, 0, 200, 100);
        otherTip.setBounds (200, 0, 200, 100);
        noTip.setBounds (400, 0, 200, 100);
        setContentNonOwned (&content, true);
        setTopLeftPosition (300, 300);
        setVisible (true);
    }

    xcb_window_t handle() { return (xcb_window_t) (std::uintptr_t) getPeer()->getNativeHandle(); }
    static juce::Point<int> centreOf (juce::Component& c) { return c.localPointToGlobal (c.getLocalBounds().getCentre()); }

    juce::Component content;
    juce::TextButton withTip { "with a tip" }, otherTip { "with another tip" }, noTip { "without a tip" };
};

// The server's pointer and keyboard.
class Hand
{
public:
    bool isReady() const { return input.isOpen(); }

    void moveTo (juce::Point<int> p)
    {
        input.moveTo (p);
        input.sync();
    }

    void click()
    {
        input.button (true);
        input.sync();
        input.button (false);
        input.sync();
    }

    void typeX()
    {
        constexpr unsigned long xKey = 'x';
        const auto code = input.keycode (xKey);
        input.key (code, true);
        input.sync();
        input.key (code, false);
        input.sync();
    }

private:
    qztest::TestInput input { juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}) };
};

constexpr int delay = 100;

// Runs the message loop for a while, several times the delay: time in which a tip that comes by
// the clock would come.
void pumpForAWhile()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (5 * delay);
}

class ForegroundTooltipWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (watcher.isWatching());
        ASSERT_TRUE (hand.isReady());
        ASSERT_TRUE (qztest::pumpUntil ([&] { return other.focus (window.handle()); }));
        ASSERT_TRUE (qztest::pumpUntil ([&] { return tooltips.isFollowingThePointer(); }));
    }

    WindowWithTips window;
    // As in the application, from the first window on no event waits in the X library's queue.
    ui::WindowEventQueueWatcher watcher;
    ui::ForegroundTooltipWindow tooltips { delay };
    OtherProgram other;
    Hand hand;
};
} // namespace

TEST_F (ForegroundTooltipWindow, FollowsThePointerOnlyWhileAWindowOfTheProgramHasTheFocus)
{
    // The pointer comes to rest on the button: the tip comes.
    hand.moveTo (WindowWithTips::centreOf (window.withTip));
    ASSERT_TRUE (qztest::pumpUntil ([&] { return tooltips.isVisible(); }));

    ASSERT_TRUE (other.takeTheFocus());
    ASSERT_TRUE (qztest::pumpUntil ([&] { return ! tooltips.isFollowingThePointer(); }));
    EXPECT_FALSE (tooltips.isVisible());
    // Moves in the background bring no tip.
    hand.moveTo (WindowWithTips::centreOf (window.otherTip));
    pumpForAWhile();
    EXPECT_FALSE (tooltips.isVisible());

    // Back in front, the tip comes for the pointer resting where it is.
    ASSERT_TRUE (other.focus (window.handle()));
    ASSERT_TRUE (qztest::pumpUntil ([&] { return tooltips.isFollowingThePointer(); }));
    EXPECT_TRUE (qztest::pumpUntil ([&] { return tooltips.isVisible(); }));
}

TEST_F (ForegroundTooltipWindow, ATipComesWithTheRestOfTheMovesAndGoesOnAMoveAwayAClickOrAKey)
{
    const auto onTip = WindowWithTips::centreOf (window.withTip);
    hand.moveTo (onTip);
    ASSERT_TRUE (qztest::pumpUntil ([&] { return tooltips.isVisible(); }));
    // Beside the pointer.
    EXPECT_LT (tooltips.getScreenBounds().getTopLeft().getDistanceFrom (onTip), 60) << tooltips.getScreenBounds().toString();

    // Onto another tip while one shows: the other one, beside the pointer there.
    const auto onOtherTip = WindowWithTips::centreOf (window.otherTip);
    hand.moveTo (onOtherTip);
    ASSERT_TRUE (qztest::pumpUntil ([&] { return tooltips.getScreenBounds().getTopLeft().getDistanceFrom (onOtherTip) < 60; }))
        << tooltips.getScreenBounds().toString();
    EXPECT_TRUE (tooltips.isVisible());

    // Onto no tip, and out of the window: it goes.
    for (const auto away : { WindowWithTips::centreOf (window.noTip), window.getScreenBounds().getBottomRight() + juce::Point<int> (50, 50) })
    {
        hand.moveTo (onTip);
        ASSERT_TRUE (qztest::pumpUntil ([&] { return tooltips.isVisible(); }));
        hand.moveTo (away);
        EXPECT_TRUE (qztest::pumpUntil ([&] { return ! tooltips.isVisible(); })) << away.toString();
    }

    // A click or a key takes it away, and while the pointer rests it stays away: also when the
    // last move and the click or key come while the program waits for an answer of the server (as
    // a paint does), and so wait in the X library's queue.
    struct Dismissal
    {
        const char* what;
        void (Hand::*act)();
    };
    for (const auto& dismissal : { Dismissal { "a click", &Hand::click }, Dismissal { "a key", &Hand::typeX } })
    {
        SCOPED_TRACE (dismissal.what);
        hand.moveTo (onTip + juce::Point<int> (20, 0));
        ASSERT_TRUE (qztest::pumpUntil ([&] { return tooltips.isVisible(); }));
        hand.moveTo (onTip);
        (hand.*dismissal.act)();
        juce::Desktop::getMousePosition();
        EXPECT_TRUE (qztest::pumpUntil ([&] { return ! tooltips.isVisible(); }));
        pumpForAWhile();
        EXPECT_FALSE (tooltips.isVisible());

        // The next move brings it back.
        hand.moveTo (onTip + juce::Point<int> (3, 3));
        EXPECT_TRUE (qztest::pumpUntil ([&] { return tooltips.isVisible(); }));
    }
}
