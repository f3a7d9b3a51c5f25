// The keys a person types, on the program itself on a display of its own, under a window manager
// and without one: the windows that end a transfer or report an error close with Return, Escape
// and space (Tab keeps the focus on their one button, whatever came before), a question takes
// Escape for Cancel and space on the button Tab went to, which Tab shows on the screen, the file
// chooser takes a name typed at once and Return, and the application's shortcuts work while the
// preset window has the focus. After each the main window still answers Ctrl+Q.

#include "data/ProgramData.h"
#include "files/ProgramFileWriter.h"
#include "files/WriteErrorCode.h"
#include "support/FramedDisplay.h"
#include "support/Pictures.h"
#include "support/ProgramOnDisplay.h"
#include "support/Snapshot.h"
#include "support/TestInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using Manager = qztest::FramedDisplay::WindowManager;

namespace
{
// X keysyms; Latin-1 keys are their own.
constexpr unsigned long returnKey = 0xff0d, escapeKey = 0xff1b, tabKey = 0xff09, spaceKey = ' ', controlKey = 0xffe3,
                        shiftKey = 0xffe1;

// One chord after the other, each pressed and let go before the next.
using Typing = std::vector<std::vector<unsigned long>>;

class TypedKeysTest : public ::testing::TestWithParam<Manager>
{
protected:
    void SetUp() override
    {
        if (display.getMissing().isNotEmpty())
            GTEST_SKIP() << display.getMissing().toStdString() << ": keys typed on a display of its own are not tried";
        ASSERT_TRUE (display.getProblem().isEmpty()) << display.getProblem();
    }

    static juce::String text (const char* key) { return qztest::ProgramOnDisplay::text (key); }

    bool waitFor (const std::function<bool()>& condition, int timeoutMs = qztest::ProgramOnDisplay::patienceMs) { return app.waitFor (condition, timeoutMs); }

    std::optional<unsigned int> windowTitled (const juce::String& title) const
    {
        if (const auto window = app.windowTitled (title))
            return window->id;
        return std::nullopt;
    }

    void start (bool autoReceive, bool autoScan, bool presetWindow, const juce::StringArray& arguments = {})
    {
        ASSERT_TRUE (app.start ({ { "MidiPortAutoScan", autoScan ? 1 : 0 }, { "AutoReceive", autoReceive ? 1 : 0 },
                                  { "ShowPresetWindow", presetWindow ? 1 : 0 } }, arguments));
    }

    // Starts with a program file on the command line, which edits the library; the main window,
    // once its title shows the edit.
    void startEdited (std::optional<unsigned int>& main)
    {
        const auto programFile = display.getFolder().getChildFile ("typed.pvlnqzprog");
        x40893_data::ProgramData program;
        program.setProgramName ("Typed");
        ASSERT_EQ (x40893_file::ProgramFileWriter (&program).write (programFile), WriteErrorCode::NoError);
        ASSERT_NO_FATAL_FAILURE (start (false, false, false, { programFile.getFullPathName() }));
        ASSERT_TRUE (waitFor ([&]
        {
            const auto shown = app.shownWindows();
            return ! shown.empty() && display.titleOf ((main = shown.front().id).value()).endsWith (text ("CommonWindowTitleModified"));
        })) << "the program file edited nothing:\n" << log();
    }

    // Waits for the window and types into it until it goes. With 'retyped', the typing is
    // repeated until the window goes, for a minute at most: for the transfer window, a key that
    // came before it was at its end (Escape or space pressing Cancel while it ran, Return doing
    // nothing then) only brings that end. Typed once, the window is given 30 s to go.
    void typeUntilClosed (const juce::String& title, const Typing& typing, bool retyped = false)
    {
        std::optional<unsigned int> window;
        ASSERT_TRUE (waitFor ([&] { return (window = windowTitled (title)).has_value(); }))
            << "no window \"" << title << "\": " << app.describe();

        const auto type = [&]
        {
            for (const auto& chord : typing)
            {
                // The window may have gone with the first key of several.
                if (! display.typeKeys (*window, chord))
                    return ! windowTitled (title).has_value();
                juce::Thread::sleep (50);
            }
            return true;
        };
        const auto closed = [&] { return ! windowTitled (title).has_value(); };

        ASSERT_TRUE (type());
        bool gone = false;
        if (retyped)
        {
            const auto end = juce::Time::getMillisecondCounter() + 60000;
            while (! (gone = waitFor (closed, 2000)) && juce::Time::getMillisecondCounter() < end)
                ASSERT_TRUE (type());
        }
        else
        {
            gone = waitFor (closed);
        }
        EXPECT_TRUE (gone) << "\"" << title << "\" is still open:\n" << log();
    }

    // Ctrl+Q typed into the main window ends the program, once the question about unsaved
    // changes, if any, is answered with the typing.
    void quitWithCtrlQ (const Typing& answer = {})
    {
        ASSERT_TRUE (display.typeCtrlKey (app.getPid(), 'q'));
        if (! answer.empty())
            ASSERT_NO_FATAL_FAILURE (typeUntilClosed (text ("FileDiscardCheckTitle"), answer));
        ASSERT_EQ (app.waitForExit(), std::optional<int> (0)) << "Ctrl+Q did not end the program: " << app.describe();
    }

    juce::String log() const { return display.getProgramLog(); }

    // What the screen shows in the area once two pictures in a row are the same; an invalid
    // image when they never are.
    juce::Image stillPicture (juce::Rectangle<int> area, int timeoutMs = qztest::ProgramOnDisplay::patienceMs)
    {
        juce::Image previous;
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (app.isRunning() && juce::Time::getMillisecondCounter() < end)
        {
            auto now = display.grabScreen (area);
            if (now.isValid() && previous.isValid() && qztest::samePixels (previous, now))
                return now;
            previous = now;
            juce::Thread::sleep (20);
        }
        return {};
    }

    qztest::FramedDisplay display { GetParam() };
    qztest::ProgramOnDisplay app { display };
};

std::string managerName (const ::testing::TestParamInfo<Manager>& info)
{
    return info.param == Manager::none ? "NoWindowManager" : qztest::FramedDisplay::nameOf (info.param);
}

struct KeyCase
{
    const char* what;
    Typing typing;
};

const KeyCase closingKeys[] = {
    { "Return",         { { returnKey } } },
    { "Escape",         { { escapeKey } } },
    { "space",          { { spaceKey } } },
    { "Tab, then space", { { tabKey }, { spaceKey } } },
};

// A window with one button: no walk of the focus leaves it deaf.
const KeyCase oneButtonKeys[] = {
    { "Tab, space, Tab, then Return",        { { tabKey }, { spaceKey }, { tabKey }, { returnKey } } },
    { "Shift+Tab, space, Tab, then Escape",  { { shiftKey, tabKey }, { spaceKey }, { tabKey }, { escapeKey } } },
};

} // namespace

// The start-up's receive finds no port to open: its window ends with the port error and OK.
TEST_P (TypedKeysTest, TheTransferWindowAtItsEndClosesWithItsKeys)
{
    for (const auto& c : closingKeys)
    {
        SCOPED_TRACE (c.what);
        ASSERT_NO_FATAL_FAILURE (start (true, false, false));
        ASSERT_NO_FATAL_FAILURE (typeUntilClosed (text ("ConnectionReceiveLibraryTitle"), c.typing, true));
        ASSERT_NO_FATAL_FAILURE (quitWithCtrlQ());
    }

    // The search finds no instrument: the same window says so.
    ASSERT_NO_FATAL_FAILURE (start (true, true, false));
    ASSERT_NO_FATAL_FAILURE (typeUntilClosed (text ("ConnectionReceiveLibraryTitle"), { { returnKey } }, true));
    ASSERT_NO_FATAL_FAILURE (quitWithCtrlQ());
}

// A library file that cannot be read, named on the command line: the error message with OK.
TEST_P (TypedKeysTest, TheErrorMessageClosesWithReturnEscapeAndSpace)
{
    const auto broken = display.getFolder().getChildFile ("broken.pvlnqzlib");
    ASSERT_TRUE (broken.replaceWithText ("not a library"));

    std::vector<KeyCase> cases (std::begin (closingKeys), std::end (closingKeys));
    cases.insert (cases.end(), std::begin (oneButtonKeys), std::end (oneButtonKeys));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_NO_FATAL_FAILURE (start (false, false, false, { broken.getFullPathName() }));
        ASSERT_NO_FATAL_FAILURE (typeUntilClosed (text ("CommonErrorDialogTitle"), c.typing));
        ASSERT_NO_FATAL_FAILURE (quitWithCtrlQ());
    }
}

// Ctrl+Q typed into the main window as soon as the error message has gone from the screen ends
// the program at its first press, whichever key closed the message: the framework's modal loop
// runs on a moment after its dialog has gone, and a key typed then is not lost.
TEST_P (TypedKeysTest, CtrlQTypedAtOnceAfterTheErrorMessageClosedQuits)
{
    const auto broken = display.getFolder().getChildFile ("broken.pvlnqzlib");
    ASSERT_TRUE (broken.replaceWithText ("not a library"));
    const auto title = text ("CommonErrorDialogTitle");
    qztest::TestInput input (display.getName());
    ASSERT_TRUE (input.isOpen());

    for (const unsigned long closingKey : { returnKey, escapeKey, spaceKey })
    {
        SCOPED_TRACE (closingKey == returnKey ? "Return" : closingKey == escapeKey ? "Escape" : "space");
        ASSERT_NO_FATAL_FAILURE (start (false, false, false, { broken.getFullPathName() }));
        std::optional<qztest::FramedDisplay::ShownWindow> message;
        ASSERT_TRUE ((message = app.windowTitled (title)) || (message = app.waitForWindowTitled (title)))
            << "no error message: " << app.describe();
        const auto main = app.shownWindows().front();
        ASSERT_NE (main.id, message->id);

        // Typed as fast as a hand can, each key pressed and let go at once: the main window's
        // shortcut as soon as the message has gone, held a moment as a hand holds it.
        ASSERT_TRUE (display.focus (message->id));
        ASSERT_TRUE (input.key (input.keycode (closingKey), true) && input.key (input.keycode (closingKey), false));
        input.sync();
        ASSERT_TRUE (app.waitFor ([&] { return ! app.windowTitled (title).has_value(); }, 30000, 1))
            << "the message is still open: " << app.describe();
        ASSERT_TRUE (display.focus (main.id));
        ASSERT_TRUE (input.key (input.keycode (controlKey), true) && input.key (input.keycode ('q'), true));
        input.sync();
        juce::Thread::sleep (150);
        ASSERT_TRUE (input.key (input.keycode ('q'), false) && input.key (input.keycode (controlKey), false));
        input.sync();

        ASSERT_EQ (app.waitForExit(), std::optional<int> (0)) << "the first Ctrl+Q did not end the program: " << app.describe();
    }
}

// Ctrl+Q typed in one burst with the key that closes a dialog, as `xdotool key --delay 0 Return
// ctrl+q` types it: the closing key pressed and let go, then Ctrl and Q pressed and let go in the
// order pressed, all sent at once. The server sends them all to the dialog, which has its focus
// when they are typed; Ctrl+Q acts in the window the focus goes back to and ends the program, once
// the quit's question is answered where the library is edited. The error message (Return, Escape,
// space), the preferences (Return, Escape), the question about unsaved changes (Escape) and the
// framework's file chooser (a name typed, then Return, which saves; Escape).
TEST_P (TypedKeysTest, CtrlQTypedInTheBurstThatClosesADialogQuits)
{
    const auto broken = display.getFolder().getChildFile ("broken.pvlnqzlib");
    ASSERT_TRUE (broken.replaceWithText ("not a library"));
    qztest::TestInput input (display.getName());
    ASSERT_TRUE (input.isOpen());

    enum class Dialog { errorMessage, preferences, unsavedChanges, fileChooser };
    struct Case { const char* what; Dialog dialog; unsigned long closingKey; };
    const Case cases[] = {
        { "error message, Return",                  Dialog::errorMessage,   returnKey },
        { "error message, Escape",                  Dialog::errorMessage,   escapeKey },
        { "error message, space",                   Dialog::errorMessage,   spaceKey },
        { "preferences, Return",                    Dialog::preferences,    returnKey },
        { "preferences, Escape",                    Dialog::preferences,    escapeKey },
        { "question about unsaved changes, Escape", Dialog::unsavedChanges, escapeKey },
        { "file chooser, a name and Return",        Dialog::fileChooser,    returnKey },
        { "file chooser, Escape",                   Dialog::fileChooser,    escapeKey },
    };
    // The framework's own chooser, where no desktop chooser (zenity, kdialog) is on the PATH; it
    // shows the program's working folder.
    const auto saved = display.getFolder().getChildFile ("burst.pvlnqzlib");
    const bool ownChooser = ! juce::FileChooser::isPlatformDialogAvailable();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (c.dialog == Dialog::fileChooser && ! ownChooser)
            continue;
        std::optional<unsigned int> main;
        juce::String title;
        switch (c.dialog)
        {
            case Dialog::errorMessage:
                ASSERT_NO_FATAL_FAILURE (start (false, false, false, { broken.getFullPathName() }));
                title = text ("CommonErrorDialogTitle");
                break;
            case Dialog::preferences:
                ASSERT_NO_FATAL_FAILURE (start (false, false, false));
                ASSERT_TRUE (waitFor ([&] { return (main = app.waitForMainWindow().value_or (qztest::FramedDisplay::ShownWindow {}).id) != 0u; }))
                    << "no main window: " << app.describe();
                ASSERT_TRUE (display.typeKeys (*main, { controlKey, ',' }));
                title = text ("PreferencesDialogTitle");
                break;
            case Dialog::unsavedChanges:
                ASSERT_NO_FATAL_FAILURE (startEdited (main));
                ASSERT_TRUE (display.typeKeys (*main, { controlKey, 'n' }));
                title = text ("FileDiscardCheckTitle");
                break;
            case Dialog::fileChooser:
            {
                ASSERT_TRUE (saved.deleteFile());
                const auto testFolder = juce::File::getCurrentWorkingDirectory();
                ASSERT_TRUE (display.getFolder().setAsCurrentWorkingDirectory());
                start (false, false, false);
                testFolder.setAsCurrentWorkingDirectory();
                ASSERT_FALSE (HasFatalFailure());
                ASSERT_TRUE (waitFor ([&] { return (main = app.waitForMainWindow().value_or (qztest::FramedDisplay::ShownWindow {}).id) != 0u; }))
                    << "no main window: " << app.describe();
                ASSERT_TRUE (display.typeKeys (*main, { controlKey, shiftKey, 's' }));
                title = text ("FileSaveLibraryTitle");
                break;
            }
        }
        const auto dialog = app.waitForWindowTitled (title);
        ASSERT_TRUE (dialog.has_value()) << "no \"" << title << "\": " << app.describe();

        if (c.dialog == Dialog::fileChooser && c.closingKey == returnKey)
            for (const char* letter = "burst"; *letter != 0; ++letter)
                ASSERT_TRUE (display.typeKeys (dialog->id, { (unsigned long) *letter }));
        ASSERT_TRUE (display.focus (dialog->id));
        for (const auto& [keysym, down] : std::vector<std::pair<unsigned long, bool>> {
                 { c.closingKey, true }, { c.closingKey, false },
                 { controlKey, true }, { 'q', true }, { controlKey, false }, { 'q', false } })
            ASSERT_TRUE (input.key (input.keycode (keysym), down));
        input.sync();

        if (c.dialog == Dialog::unsavedChanges)
        {
            // The quit asks again, in a window of its own: No discards the changes.
            std::optional<qztest::FramedDisplay::ShownWindow> question;
            ASSERT_TRUE (waitFor ([&] { return (question = app.windowTitled (title)).has_value() && question->id != dialog->id; }))
                << "Ctrl+Q asked nothing: " << app.describe();
            ASSERT_TRUE (display.typeKeys (question->id, { tabKey }));
            ASSERT_TRUE (display.typeKeys (question->id, { spaceKey }));
        }
        ASSERT_EQ (app.waitForExit(), std::optional<int> (0)) << "Ctrl+Q typed with the closing key did not end the program: " << app.describe();
        if (c.dialog == Dialog::fileChooser)
            EXPECT_EQ (saved.existsAsFile(), c.closingKey == returnKey) << "the chooser's key did not act as it should";
    }
}

// The keyboard focus goes back, in the server too, to the window a dialog was opened from as the
// dialog closes, so that keys typed then are not sent nowhere (without a window manager nothing
// else gives it back): that window has it once the dialog has gone, and Ctrl+Q typed then, with
// the pointer resting away from the program's windows, ends the program. The error message shown
// at the start (Return, Escape, space) gives it to the main window, the preferences to the window
// they were opened from (Escape): the main window or the preset window.
TEST_P (TypedKeysTest, TheFocusGoesBackAsADialogCloses)
{
    const auto broken = display.getFolder().getChildFile ("broken.pvlnqzlib");
    ASSERT_TRUE (broken.replaceWithText ("not a library"));
    qztest::TestInput input (display.getName());
    ASSERT_TRUE (input.isOpen());

    enum class Opener { start, mainWindow, presetWindow };
    struct Case { const char* what; Opener opener; unsigned long closingKey; };
    const Case cases[] = {
        { "error message at the start, Return",         Opener::start,        returnKey },
        { "error message at the start, Escape",         Opener::start,        escapeKey },
        { "error message at the start, space",          Opener::start,        spaceKey },
        { "preferences from the main window, Escape",   Opener::mainWindow,   escapeKey },
        { "preferences from the preset window, Escape", Opener::presetWindow, escapeKey },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::optional<qztest::FramedDisplay::ShownWindow> dialog, opener;
        if (c.opener == Opener::start)
        {
            ASSERT_NO_FATAL_FAILURE (start (false, false, false, { broken.getFullPathName() }));
            dialog = app.waitForWindowTitled (text ("CommonErrorDialogTitle"));
            opener = app.shownWindows().front();
        }
        else
        {
            const auto first = app.events().size();
            ASSERT_NO_FATAL_FAILURE (start (false, false, c.opener == Opener::presetWindow));
            const auto main = app.waitForMainWindow();
            ASSERT_TRUE (main.has_value()) << "no main window: " << app.describe();
            // The start ends with the focus in the main window, also with the preset window open;
            // the user turns to the preset window after that (else the start takes it away again).
            ASSERT_TRUE (app.waitForEvent ("message loop waits", first)) << "the start never ended: " << app.describe();
            ASSERT_TRUE (app.waitFor ([&] { return display.hasTheFocus (main->id); }))
                << "the start did not leave the focus in the main window: " << app.describe();
            opener = c.opener == Opener::presetWindow ? app.waitForWindowTitled (text ("PresetWindowTitle")) : main;
            ASSERT_TRUE (opener.has_value()) << "no window to open the preferences from: " << app.describe();
            ASSERT_TRUE (display.typeKeys (opener->id, { controlKey, ',' }));
            dialog = app.waitForWindowTitled (text ("PreferencesDialogTitle"));
        }
        ASSERT_TRUE (dialog.has_value()) << "no dialog: " << app.describe();
        ASSERT_NE (opener->id, dialog->id);
        const auto title = display.titleOf (dialog->id);

        // The bottom left corner of the screen (1280x1024), where no window of the program lies.
        const juce::Point<int> corner (1, 1022);
        for (const auto& window : app.shownWindows())
            ASSERT_FALSE (window.content.expanded (40).contains (corner));
        ASSERT_TRUE (input.moveTo (corner));

        ASSERT_TRUE (display.focus (dialog->id));
        ASSERT_TRUE (input.key (input.keycode (c.closingKey), true) && input.key (input.keycode (c.closingKey), false));
        input.sync();
        ASSERT_TRUE (app.waitFor ([&] { return ! app.windowTitled (title).has_value(); }, 30000, 1))
            << "the dialog is still open: " << app.describe();
        EXPECT_TRUE (display.hasTheFocus (opener->id)) << "the window the dialog was opened from has not got the focus back as it went; the focus is in \""
                                                       << display.getTitle (display.focusedWindow()) << "\", the opener is \"" << display.getTitle (opener->id)
                                                       << "\": " << app.describe();

        for (const auto& [keysym, down] : std::vector<std::pair<unsigned long, bool>> {
                 { controlKey, true }, { 'q', true }, { 'q', false }, { controlKey, false } })
            ASSERT_TRUE (input.key (input.keycode (keysym), down));
        input.sync();
        ASSERT_EQ (app.waitForExit(), std::optional<int> (0)) << "Ctrl+Q typed once the dialog had gone did not end the program: " << app.describe();
    }
}

// A program file named on the command line edits the library; Ctrl+N then asks about the changes.
TEST_P (TypedKeysTest, TheQuestionAboutUnsavedChangesTakesEscapeAndSpaceOnTheButtonTabReached)
{
    struct Case { const char* what; Typing typing; bool discarded; };
    const Case cases[] = {
        { "Escape: Cancel",                          { { escapeKey } },                    false },
        // Yes has the focus; No and Cancel follow it, the message's text is passed by.
        { "Tab, space: No",                          { { tabKey }, { spaceKey } },         true },
        { "Tab, Tab, space: Cancel",                 { { tabKey }, { tabKey }, { spaceKey } }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::optional<unsigned int> main;
        ASSERT_NO_FATAL_FAILURE (startEdited (main));
        ASSERT_TRUE (display.typeKeys (*main, { controlKey, 'n' }));
        ASSERT_NO_FATAL_FAILURE (typeUntilClosed (text ("FileDiscardCheckTitle"), c.typing));
        EXPECT_EQ (waitFor ([&] { return ! display.titleOf (*main).endsWith (text ("CommonWindowTitleModified")); }, c.discarded ? 30000 : 500),
                   c.discarded) << display.titleOf (*main);
        // Quit asks about the changes that are left.
        ASSERT_NO_FATAL_FAILURE (quitWithCtrlQ (c.discarded ? Typing() : Typing { { tabKey }, { spaceKey } }));
    }
}

// The question on the screen, as another program sees it: Tab changes what it shows (the focus
// ring goes from Yes to No).
TEST_P (TypedKeysTest, TabInTheQuestionChangesWhatTheScreenShows)
{
    std::optional<unsigned int> main;
    ASSERT_NO_FATAL_FAILURE (startEdited (main));
    ASSERT_TRUE (display.typeKeys (*main, { controlKey, 'n' }));

    std::optional<qztest::FramedDisplay::ShownWindow> question;
    const auto findQuestion = [&]
    {
        for (const auto& window : app.shownWindows())
            if (display.titleOf (window.id) == text ("FileDiscardCheckTitle"))
                question = window;
        return question.has_value();
    };
    ASSERT_TRUE (waitFor (findQuestion)) << "no question:\n" << log();

    // Given the focus (a lone Ctrl types nothing) and drawn, it shows the same twice in a row.
    ASSERT_TRUE (display.typeKeys (question->id, { controlKey }));
    const auto before = stillPicture (question->content);
    ASSERT_TRUE (before.isValid()) << "the question is not drawn still";

    ASSERT_TRUE (display.typeKeys (question->id, { tabKey }));
    EXPECT_TRUE (waitFor ([&] { return ! qztest::samePixels (before, display.grabScreen (question->content)); }))
        << "Tab changed nothing on the screen";
    qztest::writeSnapshot (display.grabScreen (question->content), "typed-keys-question-after-tab");

    ASSERT_NO_FATAL_FAILURE (typeUntilClosed (text ("FileDiscardCheckTitle"), { { escapeKey } }));
    ASSERT_NO_FATAL_FAILURE (quitWithCtrlQ ({ { tabKey }, { spaceKey } }));
}

// The framework's own chooser (no desktop chooser on the PATH here): a name typed as soon as it
// opens goes to its file-name field, and Return there chooses, for a save and for an open;
// Escape there still cancels.
TEST_P (TypedKeysTest, TheFileChooserTakesANameTypedAtOnceAndReturn)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "a desktop chooser (zenity or kdialog) is on the PATH";

    // A name without a folder is taken in the folder the chooser shows, the program's working one.
    const auto folder = display.getFolder();
    const auto testFolder = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (folder.setAsCurrentWorkingDirectory());
    start (false, false, false);
    testFolder.setAsCurrentWorkingDirectory();
    ASSERT_FALSE (HasFatalFailure());

    std::optional<unsigned int> main;
    ASSERT_TRUE (waitFor ([&]
    {
        const auto shown = app.shownWindows();
        if (! shown.empty())
            main = shown.front().id;
        return main.has_value();
    })) << "no main window:\n" << log();

    const auto typeName = [&] (const juce::String& title, const char* name, unsigned long lastKey = returnKey)
    {
        std::optional<unsigned int> chooser;
        ASSERT_TRUE (waitFor ([&] { return (chooser = windowTitled (title)).has_value(); })) << "no \"" << title << "\":\n" << log();
        for (const char* c = name; *c != 0; ++c)
            ASSERT_TRUE (display.typeKeys (*chooser, { (unsigned long) (unsigned char) *c }));
        ASSERT_TRUE (display.typeKeys (*chooser, { lastKey }));
        EXPECT_TRUE (waitFor ([&] { return ! windowTitled (title).has_value(); }))
            << "\"" << title << "\" is still open:\n" << log();
    };

    ASSERT_TRUE (display.typeKeys (*main, { controlKey, shiftKey, 's' }));
    ASSERT_NO_FATAL_FAILURE (typeName (text ("FileSaveLibraryTitle"), "gone", escapeKey));
    EXPECT_FALSE (folder.getChildFile ("gone.pvlnqzlib").exists());

    ASSERT_TRUE (display.typeKeys (*main, { controlKey, shiftKey, 's' }));
    ASSERT_NO_FATAL_FAILURE (typeName (text ("FileSaveLibraryTitle"), "typed"));
    const auto saved = folder.getChildFile ("typed.pvlnqzlib");
    ASSERT_TRUE (waitFor ([&] { return saved.existsAsFile(); })) << "nothing saved:\n" << log();

    ASSERT_TRUE (saved.copyFileTo (folder.getChildFile ("other.pvlnqzlib")));
    ASSERT_TRUE (display.typeKeys (*main, { controlKey, 'o' }));
    ASSERT_NO_FATAL_FAILURE (typeName (text ("FileOpenLibraryTitle"), "other.pvlnqzlib"));
    EXPECT_TRUE (waitFor ([&] { return display.titleOf (*main).contains ("other"); }))
        << "the library typed was not opened: " << display.titleOf (*main) << "\n" << log();

    ASSERT_NO_FATAL_FAILURE (quitWithCtrlQ());
}

TEST_P (TypedKeysTest, TheShortcutsWorkWhileThePresetWindowHasTheFocus)
{
    ASSERT_NO_FATAL_FAILURE (start (false, false, true));
    std::optional<unsigned int> presets;
    ASSERT_TRUE (waitFor ([&] { return (presets = windowTitled (text ("PresetWindowTitle"))).has_value(); }))
        << "no preset window:\n" << log();

    // Ctrl+, opens the preferences, which Escape closes again.
    ASSERT_TRUE (display.typeKeys (*presets, { controlKey, ',' }));
    ASSERT_TRUE (waitFor ([&] { return windowTitled (text ("PreferencesDialogTitle")).has_value(); }))
        << "Ctrl+, in the preset window opened no preferences:\n" << log();
    ASSERT_NO_FATAL_FAILURE (typeUntilClosed (text ("PreferencesDialogTitle"), { { escapeKey } }));

    ASSERT_TRUE (display.typeKeys (*presets, { controlKey, 'q' }));
    ASSERT_EQ (app.waitForExit(), std::optional<int> (0)) << "Ctrl+Q in the preset window did not end the program: " << app.describe();
}

INSTANTIATE_TEST_SUITE_P (WindowManagers, TypedKeysTest, ::testing::Values (Manager::openbox, Manager::none), managerName);
