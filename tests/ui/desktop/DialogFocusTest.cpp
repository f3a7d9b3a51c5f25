// The keyboard focus in the dialogs, with keys typed on the test screen as a person types them
// (the X test extension, into the window that has the server's focus): Tab and Shift+Tab move it
// through the controls only, in their order on the screen from the default button, and the
// control that has it is the one drawn with the focus ring; the about box, which has no button,
// closes with Return and space as with Escape. The focus moves through the server, so these run
// alone (QZ_FOCUS_TESTS).

#include "app/commands/OptionCommands.h"
#include "base/CQRVResource.h"
#include "support/FocusOnServer.h"
#include "support/MessageLoop.h"
#include "support/Pictures.h"
#include "support/ScopedConfigHome.h"
#include "support/Snapshot.h"
#include "support/TestInput.h"
#include "tuning_ui/ProgramTuningEditComponent.h"
#include "ui/AlertDialogComponent.h"
#include "ui/DefaultLookAndFeel.h"
#include "ui/ModalLoopDriver.h"
#include "ui/desktop/WindowEventQueueWatcher.h"
#include "ui/dialogs/PreferencesEditComponent.h"
#include "ui/dialogs/WriteWarningComponent.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <map>

namespace
{
constexpr unsigned long tabKeysym = 0xff09, shiftKeysym = 0xffe1, returnKeysym = 0xff0d, escapeKeysym = 0xff1b, spaceKeysym = ' ';

// Gives a window the server's keyboard focus, as a window manager does on a click, and types on
// the server's keyboard.
class ScreenKeyboard
{
public:
    ~ScreenKeyboard() { xcb_disconnect (connection); }

    // False while the window is not shown yet.
    bool focus (juce::Component& window)
    {
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return false;
        return qztest::focusWhenShown (connection, (xcb_window_t) (std::uintptr_t) peer->getNativeHandle());
    }

    // Pressed in order, released in reverse.
    bool type (std::initializer_list<unsigned long> chord)
    {
        if (! input.isOpen())
            return false;
        bool typed = true;
        for (auto keysym : chord)
            typed = input.key (input.keycode (keysym), true) && typed;
        for (auto keysym = std::rbegin (chord); keysym != std::rend (chord); ++keysym)
            typed = input.key (input.keycode (*keysym), false) && typed;
        input.sync();
        return typed;
    }

private:
    xcb_connection_t* connection = xcb_connect (nullptr, nullptr);
    qztest::TestInput input { std::getenv ("DISPLAY") };
};

// Counts the Tab presses that reach the window: the focus has moved on once one is counted.
struct TabCounter : juce::KeyListener
{
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        if (key.getKeyCode() == juce::KeyPress::tabKey)
            ++count;
        return false;
    }
    int count = 0;
};

// A dialog's content in the application's kind of dialog window, shown and given the focus.
class ShownDialog
{
public:
    explicit ShownDialog (juce::Component& contentToShow) : content (contentToShow)
    {
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (&content, true);
        window.centreWithSize (window.getWidth(), window.getHeight());
        window.setVisible (true);
        window.addKeyListener (&tabs);
    }

    ~ShownDialog() { window.removeKeyListener (&tabs); }

    bool takeFocus (ScreenKeyboard& keyboard)
    {
        return qztest::pumpUntil ([&] { return keyboard.focus (window); })
            && qztest::pumpUntil ([&] { return content.hasKeyboardFocus (true); }) && qztest::flushMessages();
    }

    // Types the chord (Tab or Shift+Tab) and waits until the window has had it and the focus ring
    // has followed the focus.
    bool moveFocus (ScreenKeyboard& keyboard, std::initializer_list<unsigned long> chord)
    {
        const int before = tabs.count;
        return keyboard.type (chord) && qztest::pumpUntil ([&] { return tabs.count > before; }) && qztest::flushMessages();
    }

    juce::Image picture() { return content.createComponentSnapshot (content.getLocalBounds(), true, 1.0f); }

    juce::Rectangle<int> areaOf (juce::Component& control) { return content.getLocalArea (&control, control.getLocalBounds()); }

private:
    juce::Component& content;
    juce::DialogWindow window { "focus", juce::Colours::white, false, true };
    TabCounter tabs;
};

bool showsFocusColour (const juce::Image& picture, juce::Rectangle<int> area)
{
    const auto ring = x40893_ui::DefaultLookAndFeel::focusColour;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (picture.getPixelAt (x, y).getARGB() == ring.getARGB())
                return true;
    return false;
}

using qztest::samePixels;

class DialogFocus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (Singleton<CQRVResource>::getInstance()->loadTableFromText (
            "<Strings><CommonOK Text=\"OK\"/><CommonCancel Text=\"Cancel\"/><CommonYes Text=\"Yes\"/>"
            "<CommonNo Text=\"No\"/><WriteWarningDialogDontConfirmNext Text=\"Do not ask again\"/></Strings>"));
        ASSERT_TRUE (watcher.isWatching());
    }

    void TearDown() override { juce::DeletedAtShutdown::deleteAll(); }

    ScopedConfigHome configHome;
    // The framework opens its display with its first use of the desktop, as the application's first
    // window does; the watcher needs it open.
    const bool displayOpened = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    // As in the application: no X event waits in the X library's queue for the next one (a key
    // read there while the message thread paints would wait for an event that never comes).
    ui::WindowEventQueueWatcher watcher;
    ScreenKeyboard keyboard;
};
} // namespace

TEST_F (DialogFocus, TabMovesTheFocusRingThroughTheControlsOnly)
{
    AlertDialogComponent question (AlertDialogComponent::kindYesNoCancel, "Save the changes first?");
    AlertDialogComponent message (AlertDialogComponent::kindOk, "The file cannot be read.");
    ui::WriteWarningComponent writeWarning;
    PreferencesEditComponent preferences;   // automatic port search: its port lists are off
    ProgramTuningEditComponent programTuning;   // white, where the others are dark

    struct Case
    {
        const char* what;
        juce::Component& content;
        // From the default button on, as Tab reaches them; the message's text is never among them.
        std::vector<juce::Component*> order;
    };
    const Case cases[] = {
        { "unsaved changes", question, { &question.getFirstButton(), &question.getSecondButton(), &question.getCancelButton() } },
        { "error", message, { &message.getFirstButton() } },
        { "write confirmation", writeWarning,
          { &writeWarning.getOkButton(), &writeWarning.getDontConfirmToggle(), &writeWarning.getCancelButton() } },
        { "preferences", preferences,
          { &preferences.okButton, &preferences.manualToggle, &preferences.autoReceiveToggle, &preferences.warnToggle,
            &preferences.sizeSlider, &preferences.cancelButton } },
        { "program tuning", programTuning,
          { &programTuning.getOkButton(), &programTuning.getComboBox(), &programTuning.getCancelButton() } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ShownDialog dialog (c.content);
        ASSERT_TRUE (dialog.takeFocus (keyboard)) << "the dialog never had the keyboard focus";

        // Each control's look with and without the focus, as first seen.
        std::map<juce::Component*, juce::Image> focusedLook, unfocusedLook;
        const auto check = [&] (juce::Component* expected, int step)
        {
            SCOPED_TRACE ("step " + std::to_string (step));
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            ASSERT_EQ (focused, expected) << "focus on \"" << (focused != nullptr ? focused->getName() : juce::String ("nothing"))
                                          << "\" (" << (focused != nullptr ? typeid (*focused).name() : "") << ")";
            const auto picture = dialog.picture();
            if (step == 1)
                qztest::writeSnapshot (picture, "dialog-focus-" + juce::String (c.what).replaceCharacter (' ', '-'));
            for (auto* control : c.order)
            {
                const auto area = dialog.areaOf (*control);
                const auto look = picture.getClippedImage (area).createCopy();
                EXPECT_EQ (showsFocusColour (picture, area), control == focused) << control->getName();
                auto& seen = (control == focused ? focusedLook : unfocusedLook)[control];
                if (seen.isNull())
                    seen = look;
                else
                    EXPECT_TRUE (samePixels (seen, look)) << control->getName() << " looks other than before";
            }
        };

        ASSERT_NO_FATAL_FAILURE (check (c.order.front(), 0));
        for (size_t i = 1; i <= c.order.size(); ++i)
        {
            ASSERT_TRUE (dialog.moveFocus (keyboard, { tabKeysym }));
            ASSERT_NO_FATAL_FAILURE (check (c.order[i % c.order.size()], (int) i));
        }
        ASSERT_TRUE (dialog.moveFocus (keyboard, { shiftKeysym, tabKeysym }));
        ASSERT_NO_FATAL_FAILURE (check (c.order.back(), -1));

        // Focused and not, a control is drawn two ways.
        for (auto* control : c.order)
            if (c.order.size() > 1)
                EXPECT_FALSE (samePixels (focusedLook[control], unfocusedLook[control])) << control->getName();
    }
}

TEST_F (DialogFocus, TheAboutBoxClosesWithReturnSpaceAndEscape)
{
    for (const auto key : { returnKeysym, spaceKeysym, escapeKeysym })
    {
        SCOPED_TRACE (key);
        qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
        {
            return keyboard.focus (modal) && keyboard.type ({ key });
        }, 10000);
        EXPECT_TRUE (x40893_menu::showAboutBox());
        EXPECT_TRUE (driver.stepDone());
        EXPECT_FALSE (driver.guardFired()) << "the key did not close the about box";
    }
}
