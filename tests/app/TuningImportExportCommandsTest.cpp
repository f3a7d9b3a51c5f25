#include "support/TuningPageTestSupport.h"

#include "base/CQRVResource.h"
#include "data/ActionTestSupport.h"
#include "data/DataChangeBroadcaster.h"
#include "files/ReadErrorCode.h"
#include "files/WriteErrorCode.h"

#include <cmath>

using namespace tuningtest;

namespace
{
class TuningCommands : public TuningUiTest
{
protected:
    void SetUp() override
    {
        TuningUiTest::SetUp();
        folder.createDirectory();
    }

    void TearDown() override
    {
        folder.deleteRecursively();
        TuningUiTest::TearDown();
    }

    static juce::StringArray linesOf (const juce::File& file)
    {
        juce::StringArray lines;
        lines.addTokens (file.loadFileAsString(), "\n", {});
        lines.removeEmptyStrings (false);
        return lines;
    }

    ScriptedUser user;
    juce::File folder { juce::File::createTempFile ("qz-tuning-commands") };
};
} // namespace

TEST_F (TuningCommands, ExportWritesTheScaleAndTheMapThatPlacesEntryZero)
{
    struct Case { int noteValue; int fraction; const char* reference; const char* frequencyStart; };
    const Case cases[] = {
        { 1, 8192, " 68", " 452.89" },   // 150 cents up: reference note 68
        { -1, 8192, " 69", " 427.47" },  // 50 cents down: truncated towards zero
        { 0, 0, " 69", " 440.000000" },
    };

    currentTuningSlot = 0;
    for (const auto& c : cases)
    {
        library().tuneOcts[0].setNote (0, makeNote (c.noteValue, c.fraction));
        user.files = { folder.getChildFile ("octave"), folder.getChildFile ("octave map") };

        x40893_menu::exportTuning();
        ASSERT_TRUE (user.writeErrors.empty());

        const auto map = linesOf (folder.getChildFile ("octave map.kbm"));
        ASSERT_EQ (map.size(), 29);
        EXPECT_EQ (map[0], "! octave map.kbm\r");
        EXPECT_EQ (map[1], "! Export parvoline qz Rezudadid File\r");
        EXPECT_EQ (map[3], "12\r");
        EXPECT_EQ (map[11], juce::String (c.reference) + "\r");
        EXPECT_TRUE (map[13].startsWith (c.frequencyStart)) << map[13];
        EXPECT_EQ (map[12], "! Frequency to tune the above note to (floating point e,g 440.0):\r");
        EXPECT_EQ (map[28], " 11\r");
        EXPECT_TRUE (folder.getChildFile ("octave.scl").existsAsFile());
    }

    EXPECT_EQ (user.choosers[0].title, CQRVResource::getLocalizedString ("FileExportTuneOctScalaTitle"));
    EXPECT_EQ (user.choosers[0].wildcard, "*.scl");
    EXPECT_TRUE (user.choosers[0].save);
    EXPECT_EQ (user.choosers[1].title, CQRVResource::getLocalizedString ("FileExportTuneOctMapTitle"));
    EXPECT_EQ (user.choosers[1].wildcard, "*.kbm");
    EXPECT_TRUE (user.choosers[1].modalFlagWhileOpen);
    EXPECT_FALSE (modalFlag());

    // Writing files is no edit.
    EXPECT_FALSE (undoManager().canUndo());
}

TEST_F (TuningCommands, AnExportedScaleAndMapImportBackAsTheyWere)
{
    juce::Random random (21);
    actiontest::fillModel (random);
    currentTuningSlot = 10;   // user scale 5
    for (int k = 0; k < 128; ++k)
        library().tuneScales[4].setNote (k, makeNote (juce::jlimit (0, 126, k + random.nextInt (3) - 1), random.nextInt (16384)));
    auto expected = library().tuneScales[4];

    user.files = { folder.getChildFile ("scale.scl"), folder.getChildFile ("scale.txt") };
    x40893_menu::exportTuning();
    const auto map = linesOf (folder.getChildFile ("scale.kbm"));
    ASSERT_EQ (map.size(), 1 + 16 + 128);
    EXPECT_EQ (map[3], "128\r");
    EXPECT_EQ (map[15], "128\r");
    EXPECT_EQ (map[144], " 127\r");
    EXPECT_EQ (user.choosers[0].title, CQRVResource::getLocalizedString ("FileExportTuneScaleScalaTitle"));

    // Imported into another scale through its own map: every entry to the whole cent.
    currentTuningSlot = 6;
    user.files = { folder.getChildFile ("scale.kbm"), folder.getChildFile ("scale.scl") };
    x40893_menu::importTuningMap();
    x40893_menu::importScalaTuning();
    ASSERT_TRUE (user.readErrors.empty());
    for (int k = 0; k < 128; ++k)
        ASSERT_EQ (library().tuneScales[0].getNote (k).getScaleCents(), expected.getNote (k).getScaleCents()) << k;
    EXPECT_EQ (undoManager().getUndoDescriptions(), juce::StringArray ("PasteTuneScale"));
}

TEST_F (TuningCommands, CancellingTheMapChooserKeepsTheScaleFile)
{
    currentTuningSlot = 3;
    user.files = { folder.getChildFile ("only.scl"), juce::File() };
    x40893_menu::exportTuning();
    EXPECT_TRUE (folder.getChildFile ("only.scl").existsAsFile());
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 1);

    // Cancelled at once: nothing at all.
    user.files = { juce::File() };
    x40893_menu::exportTuning();
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 1);
    EXPECT_TRUE (user.writeErrors.empty());
}

TEST_F (TuningCommands, AMapFileThatCannotBeReplacedIsReported)
{
    // A folder in the map's place, with something in it, cannot be deleted.
    auto blocked = folder.getChildFile ("blocked.kbm");
    blocked.createDirectory();
    blocked.getChildFile ("inside").create();

    user.files = { folder.getChildFile ("fine.scl"), blocked };
    x40893_menu::exportTuning();
    EXPECT_EQ (user.writeErrors, std::vector<int> { WriteErrorCode::DeleteFile });
    EXPECT_TRUE (folder.getChildFile ("fine.scl").existsAsFile());
}

TEST_F (TuningCommands, ExportDoesNothingWhileAModalDialogIsOpen)
{
    bool wasOpen = false;
    Singleton<ui::ModalDialogState>::getInstance()->enterModal (wasOpen);
    user.files = { folder.getChildFile ("x.scl") };
    x40893_menu::exportTuning();
    EXPECT_TRUE (user.choosers.empty());
    EXPECT_TRUE (modalFlag());
    Singleton<ui::ModalDialogState>::getInstance()->leaveModal (wasOpen);
}

TEST_F (TuningCommands, ImportsReportTheirCodesAndTellTheObserversOnSuccess)
{
    struct Observer : data::DataChangeObserver
    {
        void dataChanged() override { ++calls; }
        int calls = 0;
    } observer;
    auto* broadcaster = Singleton<data::DataChangeBroadcaster>::getInstance();
    broadcaster->addListener (&observer);

    currentTuningSlot = 8;
    user.files = { folder.getChildFile ("missing.scl") };
    x40893_menu::importScalaTuning();
    EXPECT_EQ (user.readErrors, std::vector<int> { ReadErrorCode::OpenFile });

    auto badMap = folder.getChildFile ("bad.kbm");
    badMap.replaceWithText ("12\n0\n127\n60\n69\n440.0\n12\n0\nx\n");
    user.files = { badMap };
    x40893_menu::importTuningMap();
    EXPECT_EQ (user.readErrors, (std::vector<int> { ReadErrorCode::OpenFile, ReadErrorCode::FailedToImportMapData }));
    deliverMessages();
    EXPECT_EQ (observer.calls, 0);

    auto scale = folder.getChildFile ("two.scl");
    scale.replaceWithText ("two\n2\n600.0\n1200.0\n");
    user.files = { scale };
    x40893_menu::importScalaTuning();
    deliverMessages();
    EXPECT_EQ (observer.calls, 1);
    EXPECT_EQ (library().tuneScales[2].getNote (1).getScaleCents(), 600);
    EXPECT_EQ (user.choosers.back().title, CQRVResource::getLocalizedString ("FileImportTuneScaleTitle"));

    // Outside any dialog the chooser sets the flag and clears it again.
    EXPECT_TRUE (user.choosers.back().modalFlagWhileOpen);
    EXPECT_FALSE (modalFlag());
    broadcaster->removeListener (&observer);
}
