// A preferences file whose numbers are out of range or no numbers at all, read by the start-up as
// any file is: each number is held in its range where it is read, and what is drawn from it (the
// lists' rows and the text in them, the preset window) follows the held value.

#include "app/qzRezudadidApplication.h"
#include "base/PreferencesData.h"
#include "ui/presets/PresetWindowManager.h"
#include "window/MainComponent.h"

#include "support/ApplicationShellFixture.h"
#include "support/GlyphRecorder.h"

#include <cctype>
#include <set>

namespace
{
// What the file holds besides a start without search or receive and with the preset window open.
struct StoredValues
{
    const char* what;
    std::vector<std::pair<const char*, const char*>> values;
    int rowHeight;
    int fontHeight;
    // The preset window: centred, or at the position given; a side of 0 stands for the screen's.
    bool presetWindowCentred;
    juce::Rectangle<int> presetWindow;
};

void PrintTo (const StoredValues& values, std::ostream* out) { *out << values.what; }

// One test per file, so that ctest runs them side by side: each is a whole start of the
// application, which the sanitizer builds make slow.
class HostilePreferencesFile : public qztest::ApplicationShellFixture,
                               public ::testing::WithParamInterface<StoredValues>
{
protected:
    HostilePreferencesFile() { initialiseInSetUp = false; }

    // One start of the application from a preferences file holding the case's values, then the
    // shell as the next process finds it.
    void startWith (const StoredValues& c)
    {
        writePreferencesFile (c);

        qzRezudadidApplication app;
        app.initialise ({});
        EXPECT_TRUE (pumpUntil ([&] { return app.getStartupProcess().isDone(); }));
        pump();
        checkWhatIsDrawn (c);

        app.shutdown();
        TearDown();
        SetUp();
    }

    void writePreferencesFile (const StoredValues& c)
    {
        juce::String xml ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PreferencesData>\n"
                          "  <MidiPortAutoScan Value=\"0\"/>\n  <AutoReceive Value=\"0\"/>\n"
                          "  <ShowPresetWindow Value=\"1\"/>\n");
        for (const auto& [key, value] : c.values)
            xml << "  <" << key << " Value=\"" << value << "\"/>\n";
        xml << "</PreferencesData>\n";

        // Read by the store the start-up creates.
        EXPECT_FALSE (x40893_preferences::PreferencesData::hasInstance());
        const auto file = configHome.getPreferencesFolder().getChildFile ("PreferencesData.xml");
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (file.replaceWithText (xml));
    }

    static void checkWhatIsDrawn (const StoredValues& c)
    {
        // The lists of the pages: rows of the held height, their text in the list font that height gives.
        const auto lists = listsOfThePages();
        ASSERT_EQ (lists.size(), 5u);
        for (auto* list : lists)
        {
            EXPECT_EQ (list->getRowHeight(), c.rowHeight) << list->getName();
            expectAllOf (textHeightsInTheRows (*list->getViewport()), c.fontHeight, list->getName());
        }

        auto* presetWindow = x40893_ui::PresetWindowManager::getInstance()->getPresetWindow();
        ASSERT_NE (presetWindow, nullptr);
        auto* tree = qztest::findDescendantAs<juce::TreeView> (*presetWindow, "Preset List");
        ASSERT_NE (tree, nullptr);
        ASSERT_GT (tree->getRootItem()->getNumSubItems(), 0);
        EXPECT_EQ (tree->getRootItem()->getSubItem (0)->getItemHeight(), c.rowHeight);
        expectAllOf (textHeightsInTheRows (*tree->getViewport()), c.fontHeight, "preset list");

        // The preset window: each side within 100 and the screen's, on the screen. It is moved
        // onto the screen once the server has shown it, which a loaded machine may take a while for.
        const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        const auto isPlaced = [&]
        {
            const auto b = presetWindow->getBounds();
            return c.presetWindowCentred ? b.getCentre().getDistanceFrom (screen.getCentre()) <= 1
                                         : b.getPosition() == c.presetWindow.getPosition();
        };
        pumpUntil (isPlaced, 5000);
        const auto bounds = presetWindow->getBounds();
        EXPECT_EQ (bounds.getWidth(), c.presetWindow.getWidth() > 0 ? c.presetWindow.getWidth() : screen.getWidth());
        EXPECT_EQ (bounds.getHeight(), c.presetWindow.getHeight() > 0 ? c.presetWindow.getHeight() : screen.getHeight());
        if (c.presetWindowCentred)
            EXPECT_LE (bounds.getCentre().getDistanceFrom (screen.getCentre()), 1);
        else
            EXPECT_EQ (bounds.getPosition(), c.presetWindow.getPosition());
    }

    // Every list of the main window's pages: the program list and the four user-unit lists.
    static std::vector<juce::TableListBox*> listsOfThePages()
    {
        std::vector<juce::TableListBox*> lists;
        std::function<void (juce::Component&)> collect = [&] (juce::Component& c)
        {
            if (auto* table = dynamic_cast<juce::TableListBox*> (&c))
                lists.push_back (table);
            for (auto* child : c.getChildren())
                collect (*child);
        };
        auto& tabs = x40893_ui::MainWindowManager::getInstance()->getMainComponent()->getTabs();
        for (int page = 0; page < 5; ++page)
            if (auto* content = tabs.getTabContentComponent (page))
                collect (*content);
        return lists;
    }

    // The heights of the fonts in which the rows (the content of the list's viewport) draw their text.
    static std::multiset<float> textHeightsInTheRows (juce::Viewport& viewport)
    {
        auto& rows = *viewport.getViewedComponent();
        juce::Image image (juce::Image::ARGB, rows.getWidth(), rows.getHeight(), true);
        qztest::GlyphRecorder recorder (image);
        {
            juce::Graphics g (recorder);
            rows.paintEntireComponent (g, false);
        }

        std::multiset<float> heights;
        for (const auto& glyph : recorder.glyphs)
            heights.insert (glyph.font.getHeight());
        return heights;
    }

    static void expectAllOf (const std::multiset<float>& heights, int fontHeight, const juce::String& where)
    {
        EXPECT_FALSE (heights.empty()) << where << ": no text in the rows";
        EXPECT_EQ (std::set<float> (heights.begin(), heights.end()), std::set<float> ({ (float) fontHeight })) << where;
    }
};
} // namespace

namespace
{
const juce::Rectangle<int> builtSize (250, 500), screenSize;
const StoredValues files[] = {
    { "row height far above",  { { "ProgramListHeight", "620" } },         40, 24, true, builtSize },
    { "row height below",      { { "ProgramListHeight", "10" } },          20, 12, true, builtSize },
    { "row height negative",   { { "ProgramListHeight", "-35" } },         20, 12, true, builtSize },
    { "row height no number",  { { "ProgramListHeight", "tall" } },        20, 12, true, builtSize },
    { "row height beyond int", { { "ProgramListHeight", "99999999999" } }, 40, 24, true, builtSize },
    { "row height as atoi",    { { "ProgramListHeight", " 35px" } },       35, 21, true, builtSize },
    { "preset window tiny",    { { "PresetWindowWidth", "5" }, { "PresetWindowHeight", "-40" } },
                               25, 15, true, { 100, 100 } },
    { "preset window no size", { { "PresetWindowWidth", "wide" }, { "PresetWindowHeight", "" } },
                               25, 15, true, { 100, 100 } },
    { "preset window huge",    { { "PresetWindowPositionX", "40" }, { "PresetWindowPositionY", "50" },
                                 { "PresetWindowWidth", "100000" }, { "PresetWindowHeight", "99999999999" } },
                               25, 15, false, screenSize.withPosition (0, 50) },   // its whole width on the screen
    { "preset window far off", { { "PresetWindowPositionX", "99999999999" }, { "PresetWindowPositionY", "10" },
                                 { "PresetWindowWidth", "300" }, { "PresetWindowHeight", "400" } },
                               25, 15, true, { 300, 400 } },
    { "preset window kept",    { { "PresetWindowPositionX", "40" }, { "PresetWindowPositionY", "50" },
                                 { "PresetWindowWidth", "260" }, { "PresetWindowHeight", "420" } },
                               25, 15, false, { 40, 50, 260, 420 } },
};
} // namespace

TEST_P (HostilePreferencesFile, WhatIsDrawnFollowsTheValueHeldInRange)
{
    startWith (GetParam());
}

INSTANTIATE_TEST_SUITE_P (EachFile, HostilePreferencesFile, ::testing::ValuesIn (files), [] (const auto& info)
{
    // The case's words joined: "row height far above" is RowHeightFarAbove.
    std::string name;
    bool wordStart = true;
    for (const char* c = info.param.what; *c != 0; ++c)
    {
        if (*c == ' ')
            wordStart = true;
        else
        {
            name += wordStart ? (char) std::toupper ((unsigned char) *c) : *c;
            wordStart = false;
        }
    }
    return name;
});
