#include "base/CQRVResource.h"
#include "base/DataEditStatus.h"
#include "base/PreferencesData.h"
#include "app/qzRezudadidApplication.h"
#include "data/CurrentValueTransmitter.h"
#include "data/DataCenter.h"
#include "data/SelectedProgramStatus.h"
#include "midi/MidiCommunicationManager.h"
#include "ui/SelectedUserRevFXStatus.h"

#include "support/ScopedConfigHome.h"

#include <gtest/gtest.h>

using x40893_preferences::PreferencesData;

namespace
{
class ApplicationStartupTest : public ::testing::Test
{
protected:
    void TearDown() override { juce::DeletedAtShutdown::deleteAll(); }

    // Windows are built without a native peer: a bare X server without a window manager lacks
    // the atoms the framework's peer asks for.
    bool hasDisplay() const { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

    ScopedConfigHome configHome;
};
} // namespace

TEST_F (ApplicationStartupTest, ApplicationDataStartsWithDefaultsTextsAndFirstSelections)
{
    initialiseApplicationData();

    auto* preferences = PreferencesData::getInstance();
    EXPECT_TRUE (preferences->getBool ("MidiPortAutoScan", false));
    EXPECT_TRUE (preferences->getBool ("AutoReceive", false));
    EXPECT_EQ (preferences->getInt ("ProgramListHeight", 0), 25);
    EXPECT_FALSE (preferences->getBool ("ShowPresetWindow", true));

    EXPECT_EQ (CQRVResource::getLocalizedString ("CommonApplicationName"), "parvoline qz Raruv Rezudadid");
    EXPECT_TRUE (x40893_data::DataCenter::hasInstance());
    EXPECT_EQ (ui::SelectedProgramStatus::getInstance()->getSelectedPrograms(), std::vector<int> ({ 0 }));
    EXPECT_EQ (ui::SelectedUserRevFXStatus::getInstance()->getSelectedSlots(), std::vector<int> ({ 0 }));
    EXPECT_FALSE (application::DataEditStatus::getInstance()->isEdited());

    // The model's current values and the transfers have somewhere to go from the start.
    ASSERT_TRUE (x40893_midi::MidiCommunicationManager::hasInstance());
    auto* manager = x40893_midi::MidiCommunicationManager::getInstance();
    EXPECT_EQ (x40893_data::CurrentValueTransmitter::getConnected(), manager);
    EXPECT_NE (manager->getCommunicationRunner(), nullptr);
}

TEST_F (ApplicationStartupTest, StoredPreferencesSurviveStartup)
{
    configHome.getPreferencesFolder().createDirectory();
    ASSERT_TRUE (configHome.getPreferencesFolder().getChildFile ("PreferencesData.xml")
                     .replaceWithText ("<PreferencesData><AutoReceive Value=\"0\"/><MidiInPort Value=\"Port A\"/></PreferencesData>"));

    initialiseApplicationData();

    auto* preferences = PreferencesData::getInstance();
    EXPECT_FALSE (preferences->getBool ("AutoReceive", true));
    EXPECT_EQ (preferences->getString ("MidiInPort", {}), "Port A");
    EXPECT_TRUE (preferences->getBool ("WarnBeforeWriting", false));
}

TEST_F (ApplicationStartupTest, MainWindowIsPlacedFromTheStoredBoundsWithItsHeightLimited)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    struct Case { int x, y, storedHeight, expectedHeight; };
    for (const auto& c : { Case { 100, 80, 2000, 1400 }, Case { 100, 80, 300, 620 }, Case { 60, 40, 700, 700 } })
    {
        auto* preferences = PreferencesData::getInstance();
        preferences->setInt ("MainWindowPositionX", c.x);
        preferences->setInt ("MainWindowPositionY", c.y);
        preferences->setInt ("MainWindowHeight", c.storedHeight);

        qzRezudadidApplication::MainWindow window ("test", false);
        EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (c.x, c.y, 940, c.expectedHeight));
        EXPECT_EQ (window.getWidth(), 940);
    }
}

TEST_F (ApplicationStartupTest, MainWindowWithoutStoredPositionIsCentredAndStoresItsBoundsWhenItGoes)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    auto* preferences = PreferencesData::getInstance();
    preferences->setInt ("MainWindowPositionX", -1);

    juce::Rectangle<int> bounds;
    {
        qzRezudadidApplication::MainWindow window ("test", false);
        bounds = window.getBounds();
        EXPECT_EQ (bounds.getWidth(), 940);
        EXPECT_EQ (bounds.getHeight(), 620);
        const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        EXPECT_NEAR (bounds.getCentreX(), area.getCentreX(), 1);
    }

    EXPECT_EQ (preferences->getInt ("MainWindowPositionX", -5), bounds.getX());
    EXPECT_EQ (preferences->getInt ("MainWindowPositionY", -5), bounds.getY());
    EXPECT_EQ (preferences->getInt ("MainWindowWidth", -5), 940);
    EXPECT_EQ (preferences->getInt ("MainWindowHeight", -5), 620);
}
