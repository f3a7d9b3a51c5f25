/*
 * Checks that CustomTabbedComponent publishes the current tab's index and name to the
 * SelectedTabStatus singleton. The status fields change at once on each change of page. Observers
 * hear of it later and once per batch: handleUpdateNowIfNeeded flushes the pending notification,
 * and TabObserver records what the status held at that moment.
 */
#include <gtest/gtest.h>
#include "ui/CustomTabbedComponent.h"
#include "ui/SelectedTabStatus.h"

namespace
{
struct TabObserver : ui::SelectedTabStatusObserver
{
    // Reads the singleton rather than a passed argument, so a coalesced notification shows only
    // the latest page.
    void selectedTabStatusChanged() override
    {
        auto* status = Singleton<ui::SelectedTabStatus>::getInstance();
        seen.emplace_back (status->tabIndex, status->tabName);
    }

    std::vector<std::pair<int, juce::String>> seen;
};

class CustomTabbedComponentTest : public ::testing::Test
{
protected:
    void TearDown() override { juce::DeletedAtShutdown::deleteAll(); }
};
}

TEST_F (CustomTabbedComponentTest, PublishesEveryChangeOfPage)
{
    auto* status = Singleton<ui::SelectedTabStatus>::getInstance();
    TabObserver observer;
    status->addListener (&observer);

    ui::CustomTabbedComponent tabs;
    EXPECT_EQ (tabs.getOrientation(), juce::TabbedButtonBar::TabsAtTop);

    tabs.addTab ("PROGRAM", juce::Colours::black, nullptr, false);
    EXPECT_EQ (status->tabIndex, 0);
    EXPECT_EQ (status->tabName, "PROGRAM");

    // Adding further tabs leaves the first one selected, so the flush still gives just the one
    // notification, for page 0.
    tabs.addTab ("USER OSCILLATOR", juce::Colours::black, nullptr, false);
    tabs.addTab ("USER MODULATION FX", juce::Colours::black, nullptr, false);
    tabs.addTab ("USER DELAY FX", juce::Colours::black, nullptr, false);
    status->handleUpdateNowIfNeeded();
    ASSERT_EQ (observer.seen.size(), 1u);
    EXPECT_EQ (observer.seen.back(), std::make_pair (0, juce::String ("PROGRAM")));

    tabs.setCurrentTabIndex (3);
    EXPECT_EQ (status->tabIndex, 3);
    EXPECT_EQ (status->tabName, "USER DELAY FX");

    // Two switches before the message loop runs: one notification with the last page.
    tabs.setCurrentTabIndex (1);
    tabs.setCurrentTabIndex (2);
    status->handleUpdateNowIfNeeded();
    ASSERT_EQ (observer.seen.size(), 2u);
    EXPECT_EQ (observer.seen.back(), std::make_pair (2, juce::String ("USER MODULATION FX")));

    // The observer lives on the stack, so it is removed before it goes out of scope.
    status->removeListener (&observer);
}
