// A start whose display cannot be reached (its server gone, refusing, or not started yet) ends by
// itself, saying so, with exit code 1: the program itself, pointed at a display that nobody serves.
// It used to build its windows on no screen: with the preset window shown at the start it ended
// in SIGSEGV before any window showed, without it it ran on with no window at all.

#include "support/FolderRemoval.h"
#include "support/HeldDisplay.h"
#include "support/SpawnedProcess.h"

#include <gtest/gtest.h>

namespace
{
// A display number whose server socket does not exist.
std::string unservedDisplay()
{
    for (int number = 4711;; ++number)
        if (! juce::File ("/tmp/.X11-unix/X" + juce::String (number)).exists())
            return ":" + std::to_string (number);
}
// A home of its own with the runtime folder (where the single-instance channel lives) and
// preferences for a quiet start.
struct StartFolder
{
    StartFolder() : folder (juce::File::createTempFile ("qz-no-display").getNonexistentSibling())
    {
        folder.getChildFile ("runtime").createDirectory();
    }
    ~StartFolder() { qztest::removeFolder (folder); }

    bool writePreferences (bool presetWindow) const
    {
        juce::XmlElement preferences ("PreferencesData");
        for (const auto& [key, value] : { std::pair<const char*, int> { "MidiPortAutoScan", 0 }, { "AutoReceive", 0 },
                                          { "ShowPresetWindow", presetWindow ? 1 : 0 } })
            preferences.createNewChildElement (key)->setAttribute ("Value", value);
        const auto file = folder.getChildFile ("config/VELK parvoline qz Raruv Rezudadid/PreferencesData.xml");
        return file.getParentDirectory().createDirectory() && preferences.writeTo (file);
    }

    qztest::SpawnedProcess::Environment environment (const std::string& display) const
    {
        const auto home = folder.getFullPathName().toStdString();
        return { { "DISPLAY", display }, { "HOME", home }, { "XDG_CONFIG_HOME", home + "/config" },
                 { "XDG_RUNTIME_DIR", home + "/runtime" }, { "QZ_REPORT_EVENTS", "1" } };
    }

    juce::File folder;
};
} // namespace

TEST (StartWithoutDisplayTest, AStartWhoseDisplayCannotBeOpenedEndsWithExitCode1AndSaysWhy)
{
    for (const bool presetWindow : { true, false })
    {
        SCOPED_TRACE (presetWindow ? "with the preset window" : "without the preset window");
        StartFolder home;
        ASSERT_TRUE (home.writePreferences (presetWindow));

        const auto log = home.folder.getChildFile ("application.log");
        const auto display = unservedDisplay();
        qztest::SpawnedProcess app;
        ASSERT_TRUE (app.start ({ QZ_APPLICATION }, home.environment (display), log));

        // At once, before any window: a generous bound that only a start going on would miss.
        EXPECT_EQ (app.waitForExit (30000), std::optional<int> (1)) << app.describeEnd() << ":\n" << log.loadFileAsString();
        EXPECT_TRUE (log.loadFileAsString().contains ("Cannot open the display \"" + display + "\"")) << log.loadFileAsString();
    }
}

// A later start whose line reaches the first while that one is still connecting to its display,
// which then cannot be opened: the first must not take the line (it would end with it), so the
// later start is left unanswered, becomes the instance once the first has gone, and says for
// itself why it cannot start.
TEST (StartWithoutDisplayTest, ALaterStartWhoseLineTheFirstCannotOpenSaysWhyItself)
{
    qztest::HeldDisplay display;
    ASSERT_FALSE (display.getName().empty()) << "no display number to hold";
    StartFolder home;
    ASSERT_TRUE (home.writePreferences (false));
    const auto library = home.folder.getChildFile ("handed over.pvlnqzlib");

    qztest::SpawnedProcess first, later;
    const auto firstLog = home.folder.getChildFile ("first.log"), laterLog = home.folder.getChildFile ("later.log");
    ASSERT_TRUE (first.start ({ QZ_APPLICATION }, home.environment (display.getName()), firstLog));

    // The first listens on its channel before it connects to the display, where it is held now.
    const auto end = juce::Time::getMillisecondCounter() + 90000;
    while (display.connections() == 0 && first.isRunning() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (10);
    ASSERT_GT (display.connections(), 0) << first.describeEnd() << ":\n" << firstLog.loadFileAsString();

    ASSERT_TRUE (later.start ({ QZ_APPLICATION, library.getFullPathName() }, home.environment (display.getName()), laterLog));
    while (! firstLog.loadFileAsString().contains ("event: a later start's command line arrived") && later.isRunning()
           && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (10);
    ASSERT_TRUE (firstLog.loadFileAsString().contains ("event: a later start's command line arrived"))
        << later.describeEnd() << ":\n" << laterLog.loadFileAsString();

    display.fail();
    const auto cannotOpen = "Cannot open the display \"" + display.getName() + "\"";
    EXPECT_EQ (first.waitForExit (60000), std::optional<int> (1)) << first.describeEnd() << ":\n" << firstLog.loadFileAsString();
    EXPECT_TRUE (firstLog.loadFileAsString().contains (cannotOpen)) << firstLog.loadFileAsString();
    EXPECT_EQ (later.waitForExit (60000), std::optional<int> (1)) << later.describeEnd() << ":\n" << laterLog.loadFileAsString();
    EXPECT_TRUE (laterLog.loadFileAsString().contains (cannotOpen)) << laterLog.loadFileAsString();
}
