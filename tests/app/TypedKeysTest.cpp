// The keys a person types, on the program itself on a display of its own, under a window manager
// and without one: the windows that end a transfer or report an error close with Return, Escape
// and space (Tab keeps the focus on their one button), and the application's shortcuts work while
// the preset window has the focus. After each the main window still answers Ctrl+Q.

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

    // Waits for the window and types into it until it goes, a few times at most: a key that
    // came before the window was at its end (Escape or space pressing Cancel while it ran)
    // only brings that end.
    void typeUntilClosed (const juce::String& title, const Typing& typing)
    {
        std::optional<unsigned int> window;
        ASSERT_TRUE (waitFor ([&] { return (window = windowTitled (title)).has_value(); }))
            << "no window \"" << title << "\"; the program " << (app.isRunning() ? "runs" : "ended") << ":\n" << log();

        bool closed = false;
        for (int attempt = 0; attempt < 5 && ! closed; ++attempt)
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

    // Ctrl+Q typed into the main window ends the program.
    void quitWithCtrlQ()
    {
        ASSERT_TRUE (display.typeCtrlKey (app.getPid(), 'q'));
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
        ASSERT_NO_FATAL_FAILURE (typeUntilClosed (text ("ConnectionReceiveLibraryTitle"), c.typing));
        ASSERT_NO_FATAL_FAILURE (quitWithCtrlQ());
    }

    // The search finds no instrument: the same window says so.
    ASSERT_NO_FATAL_FAILURE (start (true, true, false));
    ASSERT_NO_FATAL_FAILURE (typeUntilClosed (text ("ConnectionReceiveLibraryTitle"), { { returnKey } }));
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
