// The keys a person types, on the program itself on a display of its own, under a window manager
// and without one: the windows that end a transfer or report an error close with Return, Escape
// and space (Tab keeps the focus on their one button), a question takes Escape for Cancel and space
// on the button Tab went to, and the application's shortcuts work while the preset window has the
// focus. After each the main window still answers Ctrl+Q.

#include "data/ProgramData.h"
#include "files/ProgramFileWriter.h"
#include "files/WriteErrorCode.h"
#include "support/FramedDisplay.h"
#include "support/SpawnedProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using Manager = qztest::FramedDisplay::WindowManager;

namespace
{
// X keysyms; Latin-1 keys are their own.
constexpr unsigned long returnKey = 0xff0d, escapeKey = 0xff1b, tabKey = 0xff09, spaceKey = ' ', controlKey = 0xffe3;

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

    // The text the program shows for a message key, from the table it carries.
    static juce::String text (const char* key)
    {
        static const auto table = juce::XmlDocument::parse (juce::File (QZ_SOURCE_DIR).getChildFile ("resources/LocalizableStrings.xml"));
        const auto* entry = table != nullptr ? table->getChildByName (key) : nullptr;
        return entry != nullptr ? entry->getStringAttribute ("Text") : juce::String();
    }

    bool waitFor (const std::function<bool()>& condition, int timeoutMs = 30000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition() && app.isRunning() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (20);
        return condition();
    }

    std::optional<unsigned int> windowTitled (const juce::String& title) const
    {
        for (const auto& window : display.findShownWindows (app.getPid()))
            if (display.titleOf (window.id) == title)
                return window.id;
        return std::nullopt;
    }

    void start (bool autoReceive, bool autoScan, bool presetWindow, const juce::StringArray& arguments = {})
    {
        ASSERT_TRUE (display.writePreferences ({ { "MidiPortAutoScan", autoScan ? 1 : 0 }, { "AutoReceive", autoReceive ? 1 : 0 },
                                                 { "ShowPresetWindow", presetWindow ? 1 : 0 } }));
        ASSERT_TRUE (display.startProgram (app, arguments));
    }

    // Waits for the window and types into it until it goes, 'attempts' times at most: for the
    // transfer window, a key that came before it was at its end (Escape or space pressing Cancel
    // while it ran) only brings that end.
    void typeUntilClosed (const juce::String& title, const Typing& typing, int attempts = 1)
    {
        std::optional<unsigned int> window;
        ASSERT_TRUE (waitFor ([&] { return (window = windowTitled (title)).has_value(); }))
            << "no window \"" << title << "\"; the program " << (app.isRunning() ? "runs" : "ended") << ":\n" << log();

        bool closed = false;
        for (int attempt = 0; attempt < attempts && ! closed; ++attempt)
        {
            for (const auto& chord : typing)
            {
                // The window may have gone with the first key of several.
                ASSERT_TRUE (display.typeKeys (*window, chord) || ! windowTitled (title));
                juce::Thread::sleep (50);
            }
            closed = waitFor ([&] { return ! windowTitled (title).has_value(); }, 2000);
        }
        EXPECT_TRUE (closed) << "\"" << title << "\" is still open:\n" << log();
    }

    // Ctrl+Q typed into the main window ends the program, once the question about unsaved
    // changes, if any, is answered with the typing.
    void quitWithCtrlQ (const Typing& answer = {})
    {
        ASSERT_TRUE (display.typeCtrlKey (app.getPid(), 'q'));
        if (! answer.empty())
            ASSERT_NO_FATAL_FAILURE (typeUntilClosed (text ("FileDiscardCheckTitle"), answer));
        waitFor ([&] { return ! app.isRunning(); });
        ASSERT_EQ (app.waitForExit (0), std::optional<int> (0)) << "Ctrl+Q did not end the program:\n" << log();
    }

    juce::String log() const { return display.getProgramLog(); }

    qztest::FramedDisplay display { GetParam() };
    qztest::SpawnedProcess app;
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
} // namespace

// The start-up's receive finds no port to open: its window ends with the port error and OK.
TEST_P (TypedKeysTest, TheTransferWindowAtItsEndClosesWithItsKeys)
{
    for (const auto& c : closingKeys)
    {
        SCOPED_TRACE (c.what);
        ASSERT_NO_FATAL_FAILURE (start (true, false, false));
        ASSERT_NO_FATAL_FAILURE (typeUntilClosed (text ("ConnectionReceiveLibraryTitle"), c.typing, 5));
        ASSERT_NO_FATAL_FAILURE (quitWithCtrlQ());
    }

    // The search finds no instrument: the same window says so.
    ASSERT_NO_FATAL_FAILURE (start (true, true, false));
    ASSERT_NO_FATAL_FAILURE (typeUntilClosed (text ("ConnectionReceiveLibraryTitle"), { { returnKey } }, 5));
    ASSERT_NO_FATAL_FAILURE (quitWithCtrlQ());
}

// A library file that cannot be read, named on the command line: the error message with OK.
TEST_P (TypedKeysTest, TheErrorMessageClosesWithReturnEscapeAndSpace)
{
    const auto broken = display.getFolder().getChildFile ("broken.pvlnqzlib");
    ASSERT_TRUE (broken.replaceWithText ("not a library"));

    for (const auto& c : closingKeys)
    {
        if (c.typing.size() > 1)
            continue;   // Tab walks between OK and the message's text here
        SCOPED_TRACE (c.what);
        ASSERT_NO_FATAL_FAILURE (start (false, false, false, { broken.getFullPathName() }));
        ASSERT_NO_FATAL_FAILURE (typeUntilClosed (text ("CommonErrorDialogTitle"), c.typing));
        ASSERT_NO_FATAL_FAILURE (quitWithCtrlQ());
    }
}

// A program file named on the command line edits the library; Ctrl+N then asks about the changes.
TEST_P (TypedKeysTest, TheQuestionAboutUnsavedChangesTakesEscapeAndSpaceOnTheButtonTabReached)
{
    const auto programFile = display.getFolder().getChildFile ("typed.pvlnqzprog");
    x40893_data::ProgramData program;
    program.setProgramName ("Typed");
    ASSERT_EQ (x40893_file::ProgramFileWriter (&program).write (programFile), WriteErrorCode::NoError);

    struct Case { const char* what; Typing typing; bool discarded; };
    const Case cases[] = {
        { "Escape: Cancel",                          { { escapeKey } },                    false },
        // Yes has the focus; the message's text and then No follow it.
        { "Tab, Tab, space: No",                     { { tabKey }, { tabKey }, { spaceKey } }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_NO_FATAL_FAILURE (start (false, false, false, { programFile.getFullPathName() }));
        std::optional<unsigned int> main;
        ASSERT_TRUE (waitFor ([&]
        {
            const auto shown = display.findShownWindows (app.getPid());
            return ! shown.empty() && display.titleOf ((main = shown.front().id).value()).endsWith (text ("CommonWindowTitleModified"));
        })) << "the program file edited nothing:\n" << log();

        ASSERT_TRUE (display.typeKeys (*main, { controlKey, 'n' }));
        ASSERT_NO_FATAL_FAILURE (typeUntilClosed (text ("FileDiscardCheckTitle"), c.typing));
        EXPECT_EQ (waitFor ([&] { return ! display.titleOf (*main).endsWith (text ("CommonWindowTitleModified")); }, c.discarded ? 30000 : 500),
                   c.discarded) << display.titleOf (*main);
        // Quit asks about the changes that are left.
        ASSERT_NO_FATAL_FAILURE (quitWithCtrlQ (c.discarded ? Typing() : Typing { { tabKey }, { tabKey }, { spaceKey } }));
    }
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
    waitFor ([&] { return ! app.isRunning(); });
    ASSERT_EQ (app.waitForExit (0), std::optional<int> (0)) << "Ctrl+Q in the preset window did not end the program:\n" << log();
}

INSTANTIATE_TEST_SUITE_P (WindowManagers, TypedKeysTest, ::testing::Values (Manager::openbox, Manager::none), managerName);
