#include "app/ApplicationStartupProcess.h"

#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "midi/MidiDeviceManager.h"

namespace x40893_application
{
ApplicationStartupProcess::ApplicationStartupProcess()
{
    midi::MidiDeviceManager::getInstance()->addListener (this);
}

ApplicationStartupProcess::~ApplicationStartupProcess()
{
    cancelPendingUpdate();

    // The device manager goes at shut-down with the other singletons, before the application object.
    if (midi::MidiDeviceManager::hasInstance())
        midi::MidiDeviceManager::getInstance()->removeListener (this);
}

void ApplicationStartupProcess::midiDeviceScanFinished()
{
    triggerAsyncUpdate();
}

void ApplicationStartupProcess::handleAsyncUpdate()
{
    midi::MidiDeviceManager::getInstance()->openPorts();
    done = true;
}

void ApplicationStartupProcess::applyMidiPortPreferences()
{
    using namespace x40893_preferences;
    auto* preferences = PreferencesData::getInstance();
    auto* manager = midi::MidiDeviceManager::getInstance();

    if (preferences->getBool (keys::midiPortAutoScan, true))
    {
        manager->setAutoScan (true);
        return;
    }

    manager->setAutoScan (false);
    manager->setPortNames (preferences->getString (keys::midiInPort, {}),
                           preferences->getString (keys::midiOutPort, {}));
}
} // namespace x40893_application
