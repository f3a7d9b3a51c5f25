// The focus ring in the main and the preset windows, which take the keyboard focus by clicks (a
// hand's press through the window's peer): the control clicked, or the list or tree whose part was
// clicked, shows it; the tuning page, which holds the focus itself for its arrow keys, is no
// control and shows none. The focus moves through the server, so these run alone
// (QZ_FOCUS_TESTS).

#include "support/ApplicationShellFixture.h"
#include "support/FocusOnServer.h"
#include "support/FocusRingPixels.h"
#include "support/MessageLoop.h"
#include "support/SimulatedMouse.h"
#include "support/Snapshot.h"
#include "support/TestInput.h"
#include "ui/CustomTabbedComponent.h"
#include "ui/DefaultLookAndFeel.h"
#include "ui/desktop/FocusRing.h"
#include "ui/desktop/WindowEventQueueWatcher.h"
#include "ui/presets/PresetListComponent.h"
#include "ui/presets/PresetWindowManager.h"
#include "window/HeaderComponent.h"
#include "window/MainComponent.h"
#include "window/MainWindowManager.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

namespace
{
class WindowFocusRing : public qztest::ApplicationShellFixture
{
protected:
    void TearDown() override
    {
        // Before the framework's desktop goes with the rest.
        focusRing.reset();
        xcb_disconnect (connection);
        ApplicationShellFixture::TearDown();
    }

    // Gives the window the server's focus, as a window manager does on a click, and waits until
    // the framework has handled it. A window shown takes the framework's focus before the server's,
    // whose focus events, handled later, would take it back from a control: a Shift typed once the
    // server has moved the focus reaches the framework after those events.
    bool focus (juce::Component& window)
    {
        const auto shift = input.keycode (0xffe1);
        const auto shiftSeen = [] (bool down) { return qztest::pumpUntil ([down] { return juce::ModifierKeys::currentModifiers.isShiftDown() == down; }); };
        return qztest::pumpUntil ([&]
        {
            auto* peer = window.getPeer();
            return peer != nullptr && qztest::focusWhenShown (connection, (xcb_window_t) (std::uintptr_t) peer->getNativeHandle());
        }) && input.key (shift, true) && (input.sync(), shiftSeen (true)) && input.key (shift, false) && (input.sync(), shiftSeen (false))
           && window.hasKeyboardFocus (true) && qztest::flushMessages();
    }

    xcb_connection_t* connection = xcb_connect (nullptr, nullptr);
    qztest::TestInput input { std::getenv ("DISPLAY") };
    // As in the application: no X event (a focus change) waits in the X library's queue for the
    // next one.
    const bool displayOpened = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    ui::WindowEventQueueWatcher watcher;
    std::optional<ui::FocusRing> focusRing { std::in_place };
};
} // namespace

TEST_F (WindowFocusRing, TheControlClickedShowsTheRingAndAPageNone)
{
    auto* main = x40893_ui::MainWindowManager::getInstance()->createMainWindow ("parvoline qz Raruv Rezudadid");
    ASSERT_NE (main, nullptr);
    auto& mainContent = *x40893_ui::MainWindowManager::getInstance()->getMainComponent();
    x40893_ui::PresetWindowManager::getInstance()->showPresetWindow();
    auto* presets = x40893_ui::PresetWindowManager::getInstance()->getPresetWindow();
    ASSERT_NE (presets, nullptr);

    auto* header = &mainContent.getHeader();
    auto* sendAll = qztest::findDescendantAs<juce::Button> (*header, "SEND ALL");
    auto* programList = qztest::findDescendant (mainContent, "ProgramList");
    ASSERT_TRUE (sendAll != nullptr && programList != nullptr);
    auto* tuningTab = mainContent.getTabs().getTabbedButtonBar().getTabButton (5);
    auto* tree = qztest::findDescendantAs<juce::TreeView> (*presets, "Preset List");
    ASSERT_TRUE (tuningTab != nullptr && tree != nullptr);

    enum class Gesture { click, pressAndSlideOff };
    struct Case
    {
        const char* what;
        juce::Component& window;
        juce::Component& target;   // where the hand presses
        Gesture gesture;
        juce::Component* holder;   // the control that shows the ring; null: none
    };
    const Case cases[] = {
        { "preset list", *presets, *tree, Gesture::click, tree },
        // Pressed and slid off, the button takes the focus without sending anything.
        { "header button", *main, *sendAll, Gesture::pressAndSlideOff, sendAll },
        { "program list", *main, *programList, Gesture::click, programList },
        { "tuning page", *main, *tuningTab, Gesture::click, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (focus (c.window)) << "the window never had the keyboard focus";
        auto* focusedBefore = juce::Component::getCurrentlyFocusedComponent();

        qztest::SimulatedMouse mouse (c.window);
        const auto centre = c.target.getLocalBounds().getCentre();
        // The list is pressed on its first row.
        mouse.press (c.target, &c.target == programList ? juce::Point<int> { 10, 40 } : centre);
        if (c.gesture == Gesture::pressAndSlideOff)
            mouse.dragTo (c.target, { centre.x, -40 });
        mouse.release();
        const auto focusArrived = [&]
        {
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            return c.holder != nullptr ? focused == c.holder || c.holder->isParentOf (focused)
                                       : focused != nullptr && focused != focusedBefore;
        };
        ASSERT_TRUE (qztest::pumpUntil (focusArrived)) << "the focus is not where the hand pressed";
        ASSERT_TRUE (qztest::flushMessages());

        auto& content = &c.window == main ? static_cast<juce::Component&> (mainContent) : *presets->getContentComponent();
        auto picture = content.createComponentSnapshot (content.getLocalBounds(), true, 1.0f);
        qztest::writeSnapshot (picture, "window-focus-" + juce::String (c.what).replaceCharacter (' ', '-'));
        if (c.holder != nullptr)
        {
            const auto area = content.getLocalArea (c.holder, c.holder->getLocalBounds());
            EXPECT_TRUE (qztest::showsFocusColour (picture, area)) << "no ring on the control";
            juce::Graphics g (picture);
            g.setColour (juce::Colours::black);
            g.fillRect (area);
        }
        EXPECT_FALSE (qztest::showsFocusColour (picture, picture.getBounds())) << "a ring where no control has the focus";
    }
}
