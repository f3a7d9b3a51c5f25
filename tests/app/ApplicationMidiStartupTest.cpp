/*
 * Checks how the application start-up brings up the MIDI ports on a virtual backend with automatic
 * receive turned off. In one case stored port names with the search off open the ports directly.
 * In the other case the search finds nothing and the start-up still completes with the ports
 * closed. Each case sets preferences, calls applyMidiPortPreferences, then drives the start-up
 * through the message loop until it reports done.
 */
#include "app/ApplicationInitialisation.h"
#include "app/ApplicationStartupProcess.h"
#include "base/PreferencesData.h"
#include "midi/device/MidiDeviceManager.h"
#include "platform/MidiSystem.h"
#include "platform/MidiVirtualBackend.h"

#include "support/ScopedConfigHome.h"

#include <gtest/gtest.h>

using x40893_application::ApplicationStartupProcess;
using x40893_preferences::PreferencesData;

namespace
{
class ApplicationMidiStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each case starts with the scanning flag cleared, so the final check sees only what this
        // case's start-up did.
        midiDeviceScanning = false;
        platform::MidiSystem::setBackend (backend);
        // These cases are about the ports; the receive that may follow has its own tests.
        PreferencesData::getInstance()->setBool ("AutoReceive", false);
    }

    void TearDown() override
    {
        // Deleting the framework's shutdown-owned singletons gives the next case a fresh
        // preferences object and a fresh device manager. The backend is detached only after that.
        juce::DeletedAtShutdown::deleteAll();
        platform::MidiSystem::setBackend (nullptr);
    }

    // Runs the message loop until the start-up has completed (bounded, so a fault fails instead of hanging).
    void waitUntilDone (ApplicationStartupProcess& startup)
    {
        // 400 rounds of 10 ms bound the wait to roughly four seconds of dispatching.
        for (int i = 0; i < 400 && ! startup.isDone(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    ScopedConfigHome configHome;
    std::shared_ptr<platform::MidiVirtualBackend> backend = std::make_shared<platform::MidiVirtualBackend>();
};
} // namespace

TEST_F (ApplicationMidiStartupTest, NamedPortsOpenWhenTheSearchIsOff)
{
    backend->addInstrument ("other", nullptr);
    backend->addInstrument ("parvoline qz", nullptr);

    auto* preferences = PreferencesData::getInstance();
    preferences->setBool ("MidiPortAutoScan", false);
    preferences->setString ("MidiInPort", "parvoline qz - MIDI OUT");
    preferences->setString ("MidiOutPort", "parvoline qz - MIDI IN");

    ApplicationStartupProcess startup;
    // Copies the stored port preferences into the device manager before the start-up runs. With
    // MidiPortAutoScan false, the manager must not be searching.
    x40893_application::applyMidiPortPreferences();
    auto* devices = midi::MidiDeviceManager::getInstance();
    EXPECT_FALSE (devices->isAutoScan());

    // Queues the start-up on the message loop instead of running it here, as the framework would.
    startup.triggerAsyncUpdate();
    waitUntilDone (startup);

    EXPECT_TRUE (startup.isDone());
    EXPECT_TRUE (devices->arePortsOpen());
    EXPECT_FALSE (midiDeviceScanning);
}

TEST_F (ApplicationMidiStartupTest, WithoutAnyPortTheSearchEndsAndStartupCompletesWithPortsClosed)
{
    ApplicationStartupProcess startup;
    x40893_application::applyMidiPortPreferences();
    auto* devices = midi::MidiDeviceManager::getInstance();
    devices->setDeviceFamilyCode (0x151);
    ASSERT_TRUE (devices->isAutoScan());

    // The backend has no instrument, so opening the ports fails while auto scan is on. The search
    // then runs to its end without a device, and the start-up completes anyway.
    EXPECT_FALSE (devices->openPorts());
    waitUntilDone (startup);

    EXPECT_TRUE (startup.isDone());
    EXPECT_TRUE (devices->isScanDone());
    EXPECT_FALSE (devices->wasDeviceFound());
    EXPECT_FALSE (devices->arePortsOpen());
    EXPECT_FALSE (midiDeviceScanning);
}
