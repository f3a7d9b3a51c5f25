// Keys held down in the X server, on the program itself on a display of its own, under window
// managers and without one. A key held since before a window of the program was made acts in
// that window only once it has been released: the preset window, a dialog shown at the start and
// one shown later; released where the program could not see it, it acts at its next press. A
// letter held in a text field repeats there. A quit that no key asked for (a signal, the window
// manager's close) does not wait for held keys.

#include "app/QuitAfterKeyRelease.h"
#include "support/ProgramOnDisplay.h"
#include "support/ScopedEnvironment.h"
#include "support/WindowKeyTool.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>

using Manager = qztest::FramedDisplay::WindowManager;

namespace
{
// X keysyms; Latin-1 keys are their own.
constexpr unsigned long controlKey = 0xffe3, shiftKey = 0xffe1, returnKey = 0xff0d, pauseKey = 0xff13, letterKey = 'x';

class HeldKeysTest : public ::testing::TestWithParam<Manager>
{
protected:
    void SetUp() override
    {
        if (display.getMissing().isNotEmpty())
            GTEST_SKIP() << display.getMissing().toStdString() << ": keys held on a display of its own are not tried";
        ASSERT_TRUE (display.getProblem().isEmpty()) << display.getProblem();
        ASSERT_TRUE (keys.isOpen());
    }

    void TearDown() override
    {
        // Whatever path the test took, nothing stays held for the next case.
        if (keys.isOpen())
            for (const auto key : { controlKey, returnKey, pauseKey, (unsigned long) 'q', letterKey })
                keys.hold ({ key }, false);
    }

    // The window and the program are both there after a while in which the held key repeated.
    void expectItStays (const char* titleKey, int forMs)
    {
        juce::Thread::sleep (forMs);
        ASSERT_TRUE (program.isRunning()) << "the held key ended the program, " << program.describe();
        EXPECT_TRUE (program.windowTitled (qztest::ProgramOnDisplay::text (titleKey)).has_value())
            << "the held key closed \"" << titleKey << "\":\n" << program.log();
    }

    // The program's main window once shown, given the keyboard focus and done with asking for it,
    // as it is at every start here: a person turns to another window after that. The program asks
    // for the focus as it shows the window (a window manager gives it to a window it maps too),
    // and once more when it then finds the focus elsewhere, and sets the window's icon next: on a
    // busy machine a window the test turned to in between lost the focus to the program again.
    static std::optional<qztest::FramedDisplay::ShownWindow> waitForFocusedMainWindow (qztest::ProgramOnDisplay& app,
                                                                                      const qztest::FramedDisplay& on)
    {
        const auto main = app.waitForMainWindow();
        if (! main || ! app.waitFor ([&] { return on.hasTheFocus (main->id) && on.hasIcon (main->id); }))
            return std::nullopt;
        return main;
    }

    qztest::FramedDisplay display { GetParam() };
    qztest::ProgramOnDisplay program { display };
    qztest::WindowKeyTool keys { display.getName() };
};

std::string managerName (const ::testing::TestParamInfo<Manager>& info)
{
    return info.param == Manager::none ? "NoWindowManager" : qztest::FramedDisplay::nameOf (info.param);
}
} // namespace

// Ctrl and Q left held by another program before the start: the server repeats Q, with Ctrl, into
// whichever window has the focus, here the preset window, which hands its keys to the command table.
TEST_P (HeldKeysTest, CtrlQHeldSinceBeforeTheStartEndsNothingFromThePresetWindow)
{
    ASSERT_TRUE (keys.hold ({ controlKey, 'q' }));
    ASSERT_TRUE (program.start ({ { "MidiPortAutoScan", 0 }, { "AutoReceive", 0 }, { "ShowPresetWindow", 1 } }));
    const auto presets = program.waitForWindowTitled (qztest::ProgramOnDisplay::text ("PresetWindowTitle"));
    ASSERT_TRUE (presets.has_value()) << "no preset window: " << program.describe();

    // Activated as a person does it: brought up over the main window and clicked into, which gives
    // the tree the keyboard focus.
    ASSERT_TRUE (display.raise (presets->id));
    ASSERT_TRUE (display.focus (presets->id));
    ASSERT_TRUE (display.click (presets->content.getBottomLeft() + juce::Point<int> (20, -10)));
    // Longer than a quit waits for held keys: a repeat taken for Ctrl+Q would have ended it.
    ASSERT_NO_FATAL_FAILURE (expectItStays ("PresetWindowTitle", x40893_application::QuitAfterKeyRelease::maxWaitMs + 1000));

    // Released, they end nothing either; typed anew, they are the shortcut.
    ASSERT_TRUE (keys.hold ({ 'q', controlKey }, false));
    ASSERT_NO_FATAL_FAILURE (expectItStays ("PresetWindowTitle", 300));
    ASSERT_TRUE (display.typeKeys (presets->id, { controlKey, 'q' }));
    EXPECT_EQ (program.waitForExit(), std::optional<int> (0)) << "Ctrl+Q typed anew did not end it, " << program.describe();
}

// Ctrl and Q held since before the start and let go where the program could not see it: while
// another program held the keyboard (a window manager's key binding, a screen locker, another
// program's open menu), or while a window of another program had the focus. Typed again once the
// main window has the focus, Ctrl+Q ends the program at its first press.
TEST_P (HeldKeysTest, AKeyLetGoOutOfTheProgramsSightActsAtItsNextPress)
{
    struct Case
    {
        const char* what;
        bool keyboardHeld;   // else another window focused
    };
    const Case cases[] = {
        { "let go while another program held the keyboard", true },
        { "let go while a window of another program had the focus", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        qztest::ProgramOnDisplay app (display);
        ASSERT_TRUE (keys.hold ({ controlKey, 'q' }));
        ASSERT_TRUE (app.start());
        const auto main = app.waitForMainWindow();
        ASSERT_TRUE (main.has_value()) << app.describe();
        ASSERT_TRUE (display.focus (main->id));
        // Past the server's first repeat: the held keys' repeats came to the window.
        juce::Thread::sleep (1500);
        ASSERT_TRUE (app.isRunning()) << "the held keys ended the program, " << app.describe();

        if (c.keyboardHeld)
        {
            ASSERT_TRUE (keys.grabKeyboard());
            ASSERT_TRUE (keys.hold ({ 'q', controlKey }, false));
            ASSERT_TRUE (keys.grabKeyboard (false));
        }
        else
        {
            ASSERT_TRUE (display.focusAWindowOfItsOwn());
            ASSERT_TRUE (keys.hold ({ 'q', controlKey }, false));
            ASSERT_TRUE (display.focus (main->id));
        }

        ASSERT_TRUE (display.typeKeys (main->id, { controlKey, 'q' }));
        EXPECT_EQ (app.waitForExit(), std::optional<int> (0)) << "the first Ctrl+Q typed since ended nothing, " << app.describe();
    }
}

// A letter held down in a text field, here the file name of the framework's own chooser, which
// has the keyboard focus as it opens: the server repeats it, and each repeat types it once more.
TEST_P (HeldKeysTest, ALetterHeldInATextFieldRepeats)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "a desktop chooser (zenity or kdialog) is on the PATH";

    // The chooser shows the program's working folder.
    const auto folder = display.getFolder();
    const auto testFolder = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (folder.setAsCurrentWorkingDirectory());
    const bool started = program.start();
    testFolder.setAsCurrentWorkingDirectory();
    ASSERT_TRUE (started);
    const auto main = program.waitForMainWindow();
    ASSERT_TRUE (main.has_value()) << program.describe();

    ASSERT_TRUE (display.typeKeys (main->id, { controlKey, shiftKey, 's' }));
    const auto chooser = program.waitForWindowTitled (qztest::ProgramOnDisplay::text ("FileSaveLibraryTitle"));
    ASSERT_TRUE (chooser.has_value()) << "no save chooser: " << program.describe();
    ASSERT_TRUE (display.focus (chooser->id));

    // Past the server's first repeat (660 ms) and many after it (every 40 ms).
    ASSERT_TRUE (keys.hold ({ letterKey }));
    juce::Thread::sleep (1500);
    ASSERT_TRUE (keys.hold ({ letterKey }, false));
    ASSERT_TRUE (display.typeKeys (chooser->id, { returnKey }));

    juce::Array<juce::File> saved;
    ASSERT_TRUE (program.waitFor ([&] { return (saved = folder.findChildFiles (juce::File::findFiles, false, "*.pvlnqzlib")).size() == 1; }))
        << "nothing saved:\n" << program.log();
    const auto name = saved.getFirst().getFileNameWithoutExtension();
    EXPECT_TRUE (name.containsOnly ("x") && name.length() >= 3) << "the held letter typed \"" << name << "\"";
    EXPECT_EQ (program.quitWithCtrlQ(), std::optional<int> (0)) << program.describe();
}

// Return held while a dialog opens would press its default button at its first repeat. The error
// about a library that cannot be read, named on the command line of the start or of a later
// start, which hands it to the running program: the dialog comes up by itself, with Return held
// since before the start, or pressed once the program ran, in another program's window. In the
// second case the main window, which the dialog blocks, has the focus: its keys act in the dialog.
TEST_P (HeldKeysTest, ReturnHeldSinceBeforeADialogOpenedPressesNoButtonInIt)
{
    const auto broken = display.getFolder().getChildFile ("broken.pvlnqzlib");
    ASSERT_TRUE (broken.replaceWithText ("not a library"));
    const auto title = qztest::ProgramOnDisplay::text ("CommonErrorDialogTitle");

    auto heldReturnIsIgnored = [&] (bool heldBeforeTheStart)
    {
        qztest::ProgramOnDisplay app (display);
        std::optional<qztest::FramedDisplay::ShownWindow> dialog;
        if (heldBeforeTheStart)
        {
            ASSERT_TRUE (keys.hold ({ returnKey }));
            ASSERT_TRUE (app.start (qztest::ProgramOnDisplay::quietStart(), { broken.getFullPathName() }));
            ASSERT_TRUE ((dialog = app.waitForWindowTitled (title)).has_value()) << "no dialog, or Return closed it: " << app.describe();
            ASSERT_TRUE (display.focus (dialog->id));
        }
        else
        {
            ASSERT_TRUE (app.start());
            const auto main = waitForFocusedMainWindow (app, display);
            ASSERT_TRUE (main.has_value()) << "no main window, or not focused: " << app.describe();
            ASSERT_TRUE (display.focusAWindowOfItsOwn());
            ASSERT_TRUE (keys.hold ({ returnKey }));
            qztest::SpawnedProcess later;
            ASSERT_TRUE (display.startProgram (later, { broken.getFullPathName() }));
            EXPECT_EQ (later.waitForExit (qztest::ProgramOnDisplay::patienceMs), std::optional<int> (0)) << later.describeEnd();
            ASSERT_TRUE ((dialog = app.waitForWindowTitled (title)).has_value()) << "no dialog, or Return closed it: " << app.describe();
            ASSERT_TRUE (display.focus (main->id));
        }

        // Long past the server's first repeat.
        juce::Thread::sleep (2000);
        ASSERT_TRUE (app.isRunning()) << app.describe();
        ASSERT_TRUE (app.windowTitled (title).has_value()) << "the held Return pressed a button of the dialog:\n" << app.log();

        // Released and typed anew, Return presses the default button.
        ASSERT_TRUE (keys.hold ({ returnKey }, false));
        ASSERT_TRUE (display.typeKeys (dialog->id, { returnKey }));
        EXPECT_TRUE (app.waitFor ([&] { return ! app.windowTitled (title).has_value(); }))
            << "Return typed anew did not close the dialog:\n" << app.log();
        EXPECT_EQ (app.quitWithCtrlQ(), std::optional<int> (0)) << app.describe();
    };

    for (const bool heldBeforeTheStart : { true, false })
    {
        SCOPED_TRACE (heldBeforeTheStart ? "Return held before the start" : "Return held once the program ran");
        EXPECT_NO_FATAL_FAILURE (heldReturnIsIgnored (heldBeforeTheStart));
        ASSERT_TRUE (keys.hold ({ returnKey }, false));
    }
}

// A key held down (in the program's window or in another program's) when a quit that no key asked
// for comes: the program goes at once, its window gone while the key is still held. The program's
// wait for held keys is made an hour long here, so a quit that waited would keep its window for as
// long as the test waits, however long a busy machine takes to end the program; and the program
// says which way the quit went.
TEST_P (HeldKeysTest, AQuitNoKeyAskedForDoesNotWaitForHeldKeys)
{
    using x40893_application::QuitAfterKeyRelease;
    const ScopedEnvironment longWait (QuitAfterKeyRelease::waitEnvironmentVariable,
                                      std::to_string (QuitAfterKeyRelease::longestWaitMs).c_str());

    struct Case
    {
        const char* what;
        int signal;              // 0: the window manager's close
        bool heldInTheProgram;   // else in a window of another program
    };
    const Case cases[] = {
        { "SIGTERM, the key held in another program",          SIGTERM, false },
        { "SIGINT, the key held in the program's window",      SIGINT,  true },
        { "the window manager's close, the key held in the program's window", 0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        qztest::ProgramOnDisplay app (display);
        ASSERT_TRUE (app.start());
        const auto window = waitForFocusedMainWindow (app, display);
        ASSERT_TRUE (window.has_value()) << "no main window, or not focused: " << app.describe();

        ASSERT_TRUE (c.heldInTheProgram ? display.focus (window->id) : display.focusAWindowOfItsOwn());
        // Pause types nothing anywhere; held, the server repeats it all the same.
        ASSERT_TRUE (keys.hold ({ pauseKey }));
        juce::Thread::sleep (200);

        const auto before = app.events().size();
        if (c.signal != 0)
            ASSERT_EQ (::kill (app.getPid(), c.signal), 0);
        else
            ASSERT_TRUE (display.askToClose (window->id));

        // An ended program counts too: the server may not have taken its windows down yet.
        const bool goneWhileHeld = app.waitFor ([&] { return ! app.isRunning() || app.shownWindows().empty(); });
        ASSERT_TRUE (keys.hold ({ pauseKey }, false));
        EXPECT_TRUE (goneWhileHeld) << "the window stayed while the key was held:\n" << app.log();
        EXPECT_EQ (app.waitForExit(), std::optional<int> (0)) << app.describe();
        juce::StringArray quits;
        for (const auto& event : app.events (before))
            if (event.startsWith ("quit"))
                quits.add (event);
        EXPECT_EQ (quits.joinIntoString (", "), "quit at once") << app.log();
    }
}

INSTANTIATE_TEST_SUITE_P (WindowManagers, HeldKeysTest, ::testing::Values (Manager::openbox, Manager::icewm, Manager::none), managerName);
