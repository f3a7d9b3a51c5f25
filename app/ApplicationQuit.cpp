#include "app/ApplicationQuit.h"

#include "app/InstanceHandOver.h"
#include "app/QuitAfterKeyRelease.h"
#include "app/fileops/ApplicationFileOperations.h"
#include "midi/communication/MidiCommunicationManager.h"
#include "midi/device/MidiDeviceManager.h"
#include "platform/ReportedEvents.h"
#include "ui/ModalDialogState.h"
#include "ui/desktop/HeldKeysGuard.h"

#include <juce_events/juce_events.h>

namespace x40893_application
{
namespace
{
std::function<void()>& quitHandler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

bool isQuitRefused()
{
    if (midiDeviceScanning)
        return true;

    if (Singleton<ui::ModalDialogState>::hasInstance()
        && Singleton<ui::ModalDialogState>::getInstance()->isModalDialogOpen())
        return true;

    return Singleton<x40893_midi::MidiCommunicationManager>::hasInstance()
        && Singleton<x40893_midi::MidiCommunicationManager>::getInstance()->busy;
}

bool quitIfAllowed()
{
    // Asked before the question too, so that no question is put whose answer cannot be acted on.
    if (isQuitRefused())
        return false;

    if (checkDiscardChanges() != 0)
        return false;

    // The question's modal loop may have let a search or a transfer start meanwhile.
    if (isQuitRefused())
        return false;

    quitApplication();
    return true;
}

void quitApplication()
{
    // The application ends from here on, also while the quit waits for held keys: a later start's
    // command line is not taken any more, so that its start becomes the instance instead.
    InstanceHandOver::getInstance().close();

    if (auto& handler = quitHandler())
        handler();
    else
        QuitAfterKeyRelease::request ([] { juce::JUCEApplicationBase::quit(); }, ui::HeldKeysGuard::isLatestInputAKeyPress());
}

void quitApplicationAtOnce()
{
    InstanceHandOver::getInstance().close();

    if (auto& handler = quitHandler())
    {
        handler();
        return;
    }
    QuitAfterKeyRelease::cancel();
    platform::ReportedEvents::report ("quit at once");
    juce::JUCEApplicationBase::quit();
}

void setQuitHandler (std::function<void()> handler)
{
    quitHandler() = std::move (handler);
}
} // namespace x40893_application
