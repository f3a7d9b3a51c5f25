/*
 * Checks the preset list, preset copies and the shared data centre by comparing addresses, names
 * and captured standard output. The list should return one spare preset for any index outside its
 * range, keep appended presets in place and empty on clear. The singleton should start with an
 * initial library and an empty preset list, notify an observer once per triggered update, and be
 * built afresh after DeletedAtShutdown::deleteAll.
 */
#include <gtest/gtest.h>

#include "data/DataCenter.h"
#include "data/PresetDataChangeBroadcaster.h"

using x40893_data::DataCenter;
using x40893_data::PresetData;
using x40893_data::PresetLibrary;

namespace
{
// Sets the id, name, first program name, last program comment and spare name to values a fresh
// preset lacks, so tests can tell copies, list entries and spares apart.
std::unique_ptr<PresetData> makePreset (const char* id, const char* firstName)
{
    auto preset = std::make_unique<PresetData>();
    preset->information.DataID = id;
    preset->information.Name = "Name of " + juce::String (id);
    preset->information.Version = 3;
    preset->information.NumOfProg = 200;
    preset->programs[0].setProgramName (firstName);
    preset->programs[499].information.comment = "last";
    preset->spareProgram.setProgramName ("spare");
    return preset;
}
} // namespace

TEST (PresetLibrary, EmptyListGivesSparePresetSilently)
{
    auto presets = std::make_unique<PresetLibrary>();
    EXPECT_EQ (presets->getNumPresets(), 0);

    ::testing::internal::CaptureStdout();
    // The reference is kept for address checks: index 0 and -1 of an empty list give the same
    // spare object, and the empty capture shows no error line, unlike PresetData::getProgram.
    auto& spare = presets->getPresetData (0);
    EXPECT_EQ (&presets->getPresetData (-1), &spare);
    EXPECT_EQ (::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ (spare.programs[0].getProgramName(), "Init Program");
    EXPECT_TRUE (spare.information.DataID.isEmpty());
}

TEST (PresetLibrary, AppendKeepsOrderAndBoundsGoToSpare)
{
    auto presets = std::make_unique<PresetLibrary>();
    auto& spare = presets->getPresetData (0);
    presets->append (*makePreset ("A", "First A"));
    presets->append (*makePreset ("B", "First B"));
    presets->append (*makePreset ("C", "First C"));

    ASSERT_EQ (presets->getNumPresets(), 3);
    EXPECT_EQ (presets->getPresetData (0).information.DataID, "A");
    // Program names come back padded to twelve characters, so "First C" gains five trailing
    // spaces.
    EXPECT_EQ (presets->getPresetData (2).programs[0].getProgramName(), "First C     ");
    EXPECT_EQ (&presets->getPresetData (3), &spare);
    EXPECT_EQ (&presets->getPresetData (-5), &spare);

    // Appending never moves the presets already listed (a list of hundreds is not copied again
    // and again while it is built).
    const auto* first = &presets->getPresetData (0);
    // Nine more appends bring the count to twelve, so index 11 is "D8", and the first entry's
    // address must survive them all.
    for (int i = 0; i < 9; ++i)
        presets->append (*makePreset (("D" + juce::String (i)).toRawUTF8(), "More"));
    EXPECT_EQ (&presets->getPresetData (0), first);
    EXPECT_EQ (presets->getPresetData (11).information.DataID, "D8");

    presets->clear();
    EXPECT_EQ (presets->getNumPresets(), 0);
    EXPECT_EQ (&presets->getPresetData (0), &spare);
}

TEST (PresetData, CopyCarriesProgramsAndInformationButNotSpare)
{
    const auto original = makePreset ("X", "Copied");
    const auto copy = std::make_unique<PresetData> (*original);
    for (int i = 0; i < PresetData::numPrograms; ++i)
        ASSERT_EQ (copy->programs[(size_t) i], original->programs[(size_t) i]) << i;
    EXPECT_EQ (copy->information, original->information);
    // The copy constructor leaves the spare at its default rather than copying "spare"; assignment
    // likewise keeps the target's own spare.
    EXPECT_EQ (copy->spareProgram, x40893_data::ProgramData());

    auto assigned = std::make_unique<PresetData>();
    assigned->spareProgram.setProgramName ("own spare");
    *assigned = *original;
    EXPECT_EQ (assigned->information.NumOfProg, 200);
    EXPECT_EQ (assigned->spareProgram.getProgramName(), "own spare   ");

    ::testing::internal::CaptureStdout();
    // 500 is one past the last slot: it prints the number and returns the spare, while 499 returns
    // the slot holding "last".
    auto& bad = copy->getProgram (500);
    auto& good = copy->getProgram (499);
    EXPECT_EQ (::testing::internal::GetCapturedStdout(), "Preset Program Number Error: 500\n");
    EXPECT_EQ (&bad, &copy->spareProgram);
    EXPECT_EQ (good.information.comment, "last");
}

TEST (DataCenter, SingletonOwnsInitialModelUntilShutdown)
{
    auto* centre = DataCenter::getInstance();
    EXPECT_EQ (DataCenter::getInstance(), centre);
    EXPECT_EQ (centre->library.programs[0].getProgramName(), "Init Program");
    EXPECT_EQ (centre->presetLibrary.getNumPresets(), 0);
    EXPECT_EQ (centre->presetLibrary.getPresetData (0).programs[0].getProgramName(), "Init Program");

    // Rebuilding the preset list as the application does: in catalogue order, one notification.
    struct Observer : data::PresetDataChangeBroadcasterObserver
    {
        void presetDataChanged() override { ++calls; }
        int calls = 0;
    } observer;
    // Registering before the rebuild lets the one asynchronous update reach the observer; the 40
    // ms dispatch loop delivers it before calls is checked.
    data::PresetDataChangeBroadcaster::getInstance()->addListener (&observer);
    centre->presetLibrary.clear();
    centre->presetLibrary.append (*makePreset ("first", "One"));
    centre->presetLibrary.append (*makePreset ("second", "Two"));
    data::PresetDataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
    EXPECT_EQ (observer.calls, 1);
    EXPECT_EQ (centre->presetLibrary.getPresetData (1).information.DataID, "second");
    data::PresetDataChangeBroadcaster::getInstance()->removeListener (&observer);

    // After deleteAll, hasInstance is false and getInstance builds a fresh centre; the second
    // deleteAll leaves no instance for later tests.
    juce::DeletedAtShutdown::deleteAll();
    EXPECT_FALSE (DataCenter::hasInstance());
    EXPECT_NE (DataCenter::getInstance(), nullptr); // a fresh one after shut-down in tests
    EXPECT_EQ (DataCenter::getInstance()->presetLibrary.getNumPresets(), 0);
    juce::DeletedAtShutdown::deleteAll();
}
