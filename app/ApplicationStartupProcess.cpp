#include "app/ApplicationStartupProcess.h"

#include "app/menu/ApplicationMenuManager.h"
#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "midi/communication/MidiCommunicationManager.h"
#include "midi/device/MidiDeviceManager.h"
#include "ui/CommandIds.h"
#include "ui/MidiCommunicationDialog.h"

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

    if (done)
        return;

    // Marked first: a search that ends while the receive's dialog runs comes back here, and
    // must only open the ports.
    done = true;

    using namespace x40893_preferences;
    if (fileOpened || ! PreferencesData::getInstance()->getBool (keys::autoReceive, true))
        return;

    // Each runs its own progress dialog; the second starts when the first has ended, unless the
    // application was asked to quit meanwhile (which ended the first dialog), or the first found
    // no instrument: the second could only end the same way, with the same message. One that
    // reached the instrument is followed whatever its end; a Cancel was about the library only.
    // A command disabled now (a modal dialog is open) is not carried out.
    auto& commands = x40893_menu::ApplicationMenuManager::getInstance()->commandManager;
    commands.invokeDirectly (ui::commands::midiReceiveLibrary, false);

    if (midi::MidiCommunicationDialog::quitAsked()
        || x40893_midi::MidiCommunicationManager::getInstance()->lastRunFoundNoInstrument())
        return;

    commands.invokeDirectly (ui::commands::midiReceiveUserData, false);
}
} // namespace x40893_application
