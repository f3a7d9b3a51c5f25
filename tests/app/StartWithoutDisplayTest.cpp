// A start whose display cannot be reached (its server gone, refusing, or not started yet) ends by
// itself, saying so, with exit code 1: the program itself, pointed at a display that nobody serves.
// It used to build its windows on no screen: with the preset window shown at the start it ended
// in SIGSEGV before any window showed, without it it ran on with no window at all.

#include "support/FolderRemoval.h"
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
} // namespace

TEST (StartWithoutDisplayTest, AStartWhoseDisplayCannotBeOpenedEndsWithExitCode1AndSaysWhy)
{
    for (const bool presetWindow : { true, false })
    {
        SCOPED_TRACE (presetWindow ? "with the preset window" : "without the preset window");
        const auto folder = juce::File::createTempFile ("qz-no-display").getNonexistentSibling();
        ASSERT_TRUE (folder.getChildFile ("runtime").createDirectory());

        juce::XmlElement preferences ("PreferencesData");
        for (const auto& [key, value] : { std::pair<const char*, int> { "MidiPortAutoScan", 0 }, { "AutoReceive", 0 },
                                          { "ShowPresetWindow", presetWindow ? 1 : 0 } })
            preferences.createNewChildElement (key)->setAttribute ("Value", value);
        const auto preferencesFile = folder.getChildFile ("config/VELK parvoline qz Raruv Rezudadid/PreferencesData.xml");
        ASSERT_TRUE (preferencesFile.getParentDirectory().createDirectory() && preferences.writeTo (preferencesFile));

        const auto home = folder.getFullPathName().toStdString();
        const auto log = folder.getChildFile ("application.log");
        const auto display = unservedDisplay();
        qztest::SpawnedProcess app;
        ASSERT_TRUE (app.start ({ QZ_APPLICATION },
                                { { "DISPLAY", display }, { "HOME", home }, { "XDG_CONFIG_HOME", home + "/config" },
                                  { "XDG_RUNTIME_DIR", home + "/runtime" } },
                                log));

        // At once, before any window: a generous bound that only a start going on would miss.
        EXPECT_EQ (app.waitForExit (30000), std::optional<int> (1)) << app.describeEnd() << ":\n" << log.loadFileAsString();
        EXPECT_TRUE (log.loadFileAsString().contains ("Cannot open the display \"" + display + "\"")) << log.loadFileAsString();

        app.stop();
        qztest::removeFolder (folder);
    }
}
