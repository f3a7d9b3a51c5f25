// The keyboard focus in the dialogs, with keys typed on the test screen as a person types them
// (the X test extension, into the window that has the server's focus): Tab and Shift+Tab move it
// through the controls only, in their order on the screen from the default button, and the
// control that has it is the one drawn with the focus ring, in our dialogs, in the transfer
// window's end and in the framework's file chooser; the about box, which has no button, closes
// with Return and space as with Escape. The focus moves through the server, so these run alone
// (QZ_FOCUS_TESTS).

#include "app/commands/OptionCommands.h"
#include "app/fileops/FileChooserSeam.h"
#include "base/CQRVResource.h"
#include "midi/communication/MidiCommunicationProcess.h"
#include "midi/device/MidiDeviceManager.h"
#include "midi/port/CQRVMidi.h"
#include "platform/MidiSystem.h"
#include "platform/MidiVirtualBackend.h"
#include "support/FocusOnServer.h"
#include "support/FocusRingPixels.h"
#include "support/MessageLoop.h"
#include "support/Pictures.h"
#include "support/ScopedConfigHome.h"
#include "support/Snapshot.h"
#include "support/TestInput.h"
#include "tuning_ui/ProgramTuningEditComponent.h"
#include "ui/AlertDialogComponent.h"
#include "ui/DefaultLookAndFeel.h"
#include "ui/MidiCommunicationDialog.h"
#include "ui/ModalLoopDriver.h"
#include "ui/desktop/FocusRing.h"
#include "ui/desktop/WindowEventQueueWatcher.h"
#include "ui/dialogs/PreferencesEditComponent.h"
#include "ui/dialogs/PresetInformationEditComponent.h"
#include "ui/dialogs/WriteWarningComponent.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <map>
#include <optional>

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

// A window of the program on the test screen: given the server's focus, Tab typed into it, and
// pictures of its content.
class WindowOnScreen
{
public:
    WindowOnScreen (juce::Component& windowToType, juce::Component& contentToShow) : window (&windowToType), content (contentToShow)
    {
        window->addKeyListener (&tabs);
    }

    ~WindowOnScreen()
    {
        if (window != nullptr)
            window->removeKeyListener (&tabs);
    }

    bool takeFocus (ScreenKeyboard& keyboard)
    {
        return qztest::pumpUntil ([&] { return window != nullptr && keyboard.focus (*window); })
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
    juce::Component::SafePointer<juce::Component> window;
    juce::Component& content;
    TabCounter tabs;
};

// A dialog's content in the application's kind of dialog window, shown.
class ShownDialog
{
public:
    explicit ShownDialog (juce::Component& content) : screen (window, content)
    {
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (&content, true);
        window.centreWithSize (window.getWidth(), window.getHeight());
        window.setVisible (true);
    }

    bool takeFocus (ScreenKeyboard& keyboard) { return screen.takeFocus (keyboard); }
    bool moveFocus (ScreenKeyboard& keyboard, std::initializer_list<unsigned long> chord) { return screen.moveFocus (keyboard, chord); }
    juce::Image picture() { return screen.picture(); }
    juce::Rectangle<int> areaOf (juce::Component& control) { return screen.areaOf (control); }

private:
    juce::DialogWindow window { "focus", juce::Colours::white, false, true };
    WindowOnScreen screen;
};

// The ring shows on the control that holds the focus (itself or in one of its parts) and on none
// of the others.
void expectRingOn (WindowOnScreen& screen, const std::vector<juce::Component*>& controls, juce::Component* holder)
{
    const auto picture = screen.picture();
    for (auto* control : controls)
        EXPECT_EQ (qztest::showsFocusColour (picture, screen.areaOf (*control)), control == holder)
            << control->getName() << " (" << typeid (*control).name() << ")";
}

// Runs the scenario inside the modal loop that the call runs; a window the scenario leaves open
// is closed after it, so that a failure ends the call instead of hanging it.
void whileModal (const std::function<void()>& scenario, const std::function<void()>& call)
{
    bool ran = false;
    juce::MessageManager::callAsync ([&]
    {
        scenario();
        ran = true;
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
    });
    call();
    EXPECT_TRUE (ran) << "the modal loop never ran";
}

using qztest::samePixels;

class DialogFocus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (Singleton<CQRVResource>::getInstance()->loadTableFromText (
            "<Strings><CommonOK Text=\"OK\"/><CommonCancel Text=\"Cancel\"/><CommonYes Text=\"Yes\"/>"
            "<CommonNo Text=\"No\"/><WriteWarningDialogDontConfirmNext Text=\"Do not ask again\"/>"
            "<ConnectionErrorFailedToOpenPort Text=\"The MIDI ports could not be opened.\"/>"
            "<MidiCommunicationCanceled Text=\"Canceled.\"/></Strings>"));
        ASSERT_TRUE (watcher.isWatching());
    }

    void TearDown() override
    {
        // Before the framework's desktop goes with the rest.
        focusRing.reset();
        juce::DeletedAtShutdown::deleteAll();
        // After the device manager, which a transfer leaves.
        platform::MidiSystem::setBackend (nullptr);
    }

    ScopedConfigHome configHome;
    // The framework opens its display with its first use of the desktop, as the application's first
    // window does; the watcher needs it open.
    const bool displayOpened = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    // As in the application: no X event waits in the X library's queue for the next one (a key
    // read there while the message thread paints would wait for an event that never comes).
    ui::WindowEventQueueWatcher watcher;
    ScreenKeyboard keyboard;
    std::optional<ui::FocusRing> focusRing { std::in_place };
};
} // namespace

TEST_F (DialogFocus, TabMovesTheFocusRingThroughTheControlsOnly)
{
    AlertDialogComponent question (AlertDialogComponent::kindYesNoCancel, "Save the changes first?");
    AlertDialogComponent message (AlertDialogComponent::kindOk, "The file cannot be read.");
    ui::WriteWarningComponent writeWarning;
    PreferencesEditComponent preferences;   // automatic port search: its port lists are off
    PreferencesEditComponent manualPorts;   // the same, until its tick turns the port lists on
    PresetInformationEditComponent presetInformation;   // text fields, and sliders with buttons
    // A slider's buttons, from left to right.
    const auto buttonsOf = [&] (const char* sliderName)
    {
        std::vector<juce::Component*> buttons;
        if (auto* slider = qztest::findDescendant (presetInformation, sliderName))
            for (auto* child : slider->getChildren())
                if (dynamic_cast<juce::Button*> (child) != nullptr)
                    buttons.push_back (child);
        EXPECT_EQ (buttons.size(), 2u) << sliderName;
        buttons.resize (2);
        if (buttons[0] != nullptr && buttons[1] != nullptr && buttons[1]->getX() < buttons[0]->getX())
            std::swap (buttons[0], buttons[1]);
        return buttons;
    };
    const auto version = buttonsOf ("VersionSlider"), count = buttonsOf ("ProgramCountSlider");
    ProgramTuningEditComponent programTuning;   // white, where the others are dark

    struct Case
    {
        const char* what;
        juce::Component& content;
        // From the default button on, as Tab reaches them; the message's text is never among them.
        std::vector<juce::Component*> order;
        // Done once the dialog is shown.
        std::function<void()> prepare = {};
    };
    const Case cases[] = {
        { "unsaved changes", question, { &question.getFirstButton(), &question.getSecondButton(), &question.getCancelButton() } },
        { "error", message, { &message.getFirstButton() } },
        { "write confirmation", writeWarning,
          { &writeWarning.getOkButton(), &writeWarning.getDontConfirmToggle(), &writeWarning.getCancelButton() } },
        { "preferences", preferences,
          { &preferences.okButton, &preferences.manualToggle, &preferences.autoReceiveToggle, &preferences.warnToggle,
            &preferences.sizeSlider, &preferences.cancelButton } },
        { "preferences with ports set by hand", manualPorts,
          { &manualPorts.okButton, &manualPorts.manualToggle, &manualPorts.inputCombo, &manualPorts.outputCombo,
            &manualPorts.autoReceiveToggle, &manualPorts.warnToggle, &manualPorts.sizeSlider, &manualPorts.cancelButton },
          [&] { manualPorts.manualToggle.setToggleState (true, juce::sendNotificationSync); } },
        { "preset information", presetInformation,
          { &presetInformation.getOkButton(), &presetInformation.getDataIdEditor(), &presetInformation.getNameEditor(),
            &presetInformation.getAuthorEditor(), &presetInformation.getDateEditor(), &presetInformation.getCopyrightEditor(),
            version[0], version[1], count[0], count[1], &presetInformation.getCancelButton() } },
        { "program tuning", programTuning,
          { &programTuning.getOkButton(), &programTuning.getComboBox(), &programTuning.getCancelButton() } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ShownDialog dialog (c.content);
        ASSERT_TRUE (dialog.takeFocus (keyboard)) << "the dialog never had the keyboard focus";
        if (c.prepare)
            c.prepare();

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
                EXPECT_EQ (qztest::showsFocusColour (picture, area), control == focused) << control->getName();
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

// The end of a transfer, as a cancelled run and ports that would not open leave it: OK alone takes
// the focus and shows the ring, and keeps both through Tab and Shift+Tab; Return closes the window.
TEST_F (DialogFocus, TheTransferWindowsEndShowsTheRingOnOk)
{
    // Runs until it is cancelled.
    struct CancelledRun : midi::MidiCommunicationProcess
    {
        int run() override
        {
            setStatusMessage ("Receiving");
            while (! shouldExit())
                juce::Thread::sleep (2);
            setErrorMessages (Canceled);
            return Canceled;
        }
        bool isSucceeded (int result) override { return result == NoError; }
        juce::String getTitle() override { return "Receive Library"; }
        bool isCancellable() override { return true; }
    };

    auto backend = std::make_shared<platform::MidiVirtualBackend>();
    const auto instrument = backend->addInstrument ("parvoline qz", nullptr);
    platform::MidiSystem::setBackend (backend);
    auto* manager = Singleton<midi::MidiDeviceManager>::getInstance();
    manager->setAutoScan (false);

    struct Case
    {
        const char* what;
        bool portsOpen;   // else names nobody carries
        const char* message;
    };
    const Case cases[] = {
        { "canceled", true, "Canceled." },
        { "ports not opened", false, "The MIDI ports could not be opened." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        manager->closePorts();
        if (c.portsOpen)
            manager->setPortNames (CQRVMidi::getInputName (instrument.sourceIndex), CQRVMidi::getOutputName (instrument.destinationIndex));
        else
            manager->setPortNames ("gone - MIDI OUT", "gone - MIDI IN");

        CancelledRun process;
        bool closedByReturn = false;
        whileModal ([&]
        {
            auto* window = dynamic_cast<juce::DocumentWindow*> (juce::Component::getCurrentlyModalComponent());
            ASSERT_NE (window, nullptr);
            auto& content = *window->getContentComponent();
            auto* status = qztest::findDescendantAs<juce::Label> (content, "StatusMessage");
            auto* ok = qztest::findDescendantAs<juce::Button> (content, "Button");
            ASSERT_TRUE (status != nullptr && ok != nullptr);

            WindowOnScreen screen (*window, *window);
            ASSERT_TRUE (screen.takeFocus (keyboard)) << "the transfer window never had the keyboard focus";
            if (c.portsOpen)
            {
                ASSERT_TRUE (qztest::pumpUntil ([&] { return status->getText() == "Receiving"; }));
                ASSERT_TRUE (keyboard.type ({ escapeKeysym }));
            }
            ASSERT_TRUE (qztest::pumpUntil ([&] { return ok->hasKeyboardFocus (false); })) << "OK never took the focus";
            ASSERT_TRUE (qztest::flushMessages());
            EXPECT_EQ (status->getText(), c.message);

            // Nothing but OK shows the ring, anywhere in the window.
            const auto check = [&] (const char* step)
            {
                SCOPED_TRACE (step);
                EXPECT_TRUE (ok->hasKeyboardFocus (false));
                const auto picture = screen.picture();
                const auto okArea = screen.areaOf (*ok);
                EXPECT_TRUE (qztest::showsFocusColour (picture, okArea));
                auto outside = picture.createCopy();
                juce::Graphics g (outside);
                g.setColour (juce::Colours::black);
                g.fillRect (okArea);
                EXPECT_FALSE (qztest::showsFocusColour (outside, outside.getBounds())) << "a ring outside OK";
                return picture;
            };
            qztest::writeSnapshot (check ("at the end"), "transfer-end-focus-" + juce::String (c.what).replaceCharacter (' ', '-'));
            ASSERT_TRUE (screen.moveFocus (keyboard, { tabKeysym }));
            check ("after Tab");
            ASSERT_TRUE (screen.moveFocus (keyboard, { shiftKeysym, tabKeysym }));
            check ("after Shift+Tab");

            ASSERT_TRUE (keyboard.type ({ returnKeysym }));
            closedByReturn = qztest::pumpUntil ([&] { return ! window->isCurrentlyModal(); });
        }, [&] { EXPECT_EQ (midi::MidiCommunicationDialog::runModally (process), 1); });
        EXPECT_TRUE (closedByReturn) << "Return did not close the window";
    }
}

// The framework's own chooser (what a desktop without a chooser program gets), as a save opens it:
// from its file-name field Tab goes through every control of it, and each shows the ring while it
// has the focus (the folder's field while it is typed into, the up button, the list of files, the
// buttons).
TEST_F (DialogFocus, TheFileChoosersControlsShowTheRingAsTabReachesThem)
{
    const auto folder = juce::File::createTempFile ("qz-chooser").getNonexistentSibling();
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("one.pvlnqzlib").replaceWithText ("1"));
    ASSERT_TRUE (folder.getChildFile ("two.pvlnqzlib").replaceWithText ("2"));

    x40893_application::FileChooserRequest request;
    request.title = "Save Library";
    request.patterns = "*.pvlnqzlib";
    request.mode = x40893_application::FileChooserRequest::Mode::save;
    request.initialFile = folder.getChildFile ("new.pvlnqzlib");

    whileModal ([&]
    {
        auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (box, nullptr);
        juce::FileBrowserComponent* browser = nullptr;
        for (auto* child : box->getContentComponent()->getChildren())
            if (auto* found = dynamic_cast<juce::FileBrowserComponent*> (child))
                browser = found;
        ASSERT_NE (browser, nullptr);

        juce::Component *field = nullptr, *folderBox = nullptr, *up = nullptr;
        for (auto* child : browser->getChildren())
        {
            if (dynamic_cast<juce::TextEditor*> (child) != nullptr)
                field = child;
            else if (dynamic_cast<juce::ComboBox*> (child) != nullptr)
                folderBox = child;
            else if (dynamic_cast<juce::DrawableButton*> (child) != nullptr)
                up = child;
        }
        auto* list = dynamic_cast<juce::Component*> (browser->getDisplayComponent());
        auto* newFolder = qztest::findDescendant (*box, "New Folder");
        auto* cancel = qztest::findDescendant (*box, "Cancel");
        auto* save = qztest::findDescendant (*box, "Save");
        ASSERT_TRUE (field && folderBox && up && list && newFolder && cancel && save);

        // In the order Tab reaches them from the file-name field, where the chooser opens.
        const std::vector<juce::Component*> order { field, folderBox, up, list, newFolder, cancel, save };
        WindowOnScreen screen (*box, *box);
        ASSERT_TRUE (screen.takeFocus (keyboard)) << "the chooser never had the keyboard focus";

        const auto check = [&] (size_t expected, int step)
        {
            SCOPED_TRACE ("step " + std::to_string (step));
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            auto* holder = order[expected];
            ASSERT_TRUE (focused == holder || holder->isParentOf (focused))
                << "focus on \"" << (focused != nullptr ? focused->getName() : juce::String ("nothing")) << "\" ("
                << (focused != nullptr ? typeid (*focused).name() : "") << "), not on " << holder->getName();
            expectRingOn (screen, order, holder);
            qztest::writeSnapshot (screen.picture(), "file-chooser-focus-" + juce::String (step));
        };

        ASSERT_NO_FATAL_FAILURE (check (0, 0));
        for (size_t i = 1; i <= order.size(); ++i)
        {
            ASSERT_TRUE (screen.moveFocus (keyboard, { tabKeysym }));
            ASSERT_NO_FATAL_FAILURE (check (i % order.size(), (int) i));
        }
        ASSERT_TRUE (screen.moveFocus (keyboard, { shiftKeysym, tabKeysym }));
        ASSERT_NO_FATAL_FAILURE (check (order.size() - 1, -1));
    }, [&] { EXPECT_EQ (x40893_application::NativeFileChooser().choose (request), std::nullopt); });

    folder.deleteRecursively();
}
