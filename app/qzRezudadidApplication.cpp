#include "app/qzRezudadidApplication.h"

#include "app/ApplicationInitialisation.h"
#include "app/ApplicationQuit.h"
#include "app/CommandLineProcessor.h"
#include "app/InstanceHandOver.h"
#include "app/QuitAfterKeyRelease.h"
#include "app/about/DebugWindowManager.h"
#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "midi/device/MidiDeviceManager.h"
#include "platform/ReportedEvents.h"
#include "window/MainWindowManager.h"
#include "ui/desktop/ContentPlacedWindows.h"
#include "ui/desktop/FocusHandBack.h"
#include "ui/desktop/HeldKeysGuard.h"
#include "ui/desktop/WindowSystem.h"
#include "ui/presets/PresetWindowManager.h"

#include <iostream>

namespace juce
{
// The framework's hook, told as the message loop goes to wait for its next event (see
// cmake/FrameworkPatches.cmake).
extern void (*juce_messageLoopWaits)();
} // namespace juce

void qzRezudadidApplication::initialise (const juce::String& commandLine)
{
    // Nothing can be shown without the window system: the framework would go on without its
    // connection and the first window would read an empty list of screens. The start ends here,
    // saying why (shutdown() still runs); a later start's line waiting for it is refused, and
    // that start finds out for itself.
    if (! ui::WindowSystem::isOpen())
    {
        std::cerr << "Cannot open the display \"" << ui::WindowSystem::getDisplayName() << "\": nothing can be shown."
                  << std::endl;
        setApplicationReturnValue (1);
        x40893_application::quitApplicationAtOnce();
        return;
    }

    // A test watching the program hears of each such wait: a dialog that a key closes at once
    // closes with none between the key's press and its end.
    if (platform::ReportedEvents::areOn())
        juce::juce_messageLoopWaits = [] { platform::ReportedEvents::report ("message loop waits"); };

    // Every window, from the first one on, ignores the keys held down when it was made until they
    // are released.
    ui::HeldKeysGuard::install();
    // Keys typed in the burst that closes a dialog act where the focus goes back to.
    ui::FocusHandBack::install();
    // In every window, from the first one on, the control that has the keyboard focus shows it.
    focusRing = std::make_unique<ui::FocusRing>();

    // A signal quits as the framework's quit does, the way a quit during a transfer already goes:
    // no question (nobody could answer it), a running transfer is given up, and shutdown() stores
    // the window's bounds and the preferences; no key asked for it, so none is waited for. One
    // that came before waits for the message loop.
    if (quitSignal != nullptr)
        quitSignal->listen ([] { x40893_application::quitApplicationAtOnce(); });

    x40893_application::setUpLanguageAndFonts();
    x40893_application::initialiseApplicationData();

    // Every window's position is its content's, whatever frame a window manager puts around it.
    ui::ContentPlacedWindows::install();

    auto* windows = x40893_ui::MainWindowManager::getInstance();
    if (windows->getMainWindow() == nullptr)
        windows->createMainWindow (getApplicationName());

    // From the first window on, no window-system event waits for the next one to be handled.
    eventQueueWatcher = std::make_unique<ui::WindowEventQueueWatcher>();

    // In automatic mode this starts the device search, whose end completes the start-up;
    // otherwise the named ports open now.
    midi::MidiDeviceManager::getInstance()->openPorts();

    x40893_application::CommandLineProcessor (&startupProcess).processCommandLine (commandLine);

    // Command lines of later starts are opened from now on (after this returns).
    x40893_application::InstanceHandOver::getInstance().open();

    // The preset window comes back when it was open at the end of the last run (also when the
    // command line's dialogs have completed the start-up already); the main window stays in front.
    using namespace x40893_preferences;
    if (PreferencesData::getInstance()->getBool (keys::showPresetWindow, true))
    {
        x40893_ui::PresetWindowManager::getInstance()->showPresetWindow();
        if (auto* window = windows->getMainWindow())
            window->toFront (true);
    }

    // The command line's dialogs ran a modal loop in which the start-up has completed already.
    if (startupProcess.isDone())
        return;

    if (PreferencesData::getInstance()->getBool (keys::midiPortAutoScan, true))
        x40893_application::startDeviceSearch();
    else
        startupProcess.triggerAsyncUpdate();
}

void qzRezudadidApplication::shutdown()
{
    if (quitSignal != nullptr)
        quitSignal->stopListening();
    x40893_application::QuitAfterKeyRelease::cancel();
    x40893_application::InstanceHandOver::getInstance().close();

    // The windows go before the framework's own objects (their peers need them); an open preset
    // window stores its bounds and opens again at the next start.
    if (x40893_ui::PresetWindowManager::hasInstance())
        x40893_ui::PresetWindowManager::getInstance()->deletePresetWindow();
    if (x40893_debug::DebugWindowManager::hasInstance())
        x40893_debug::DebugWindowManager::getInstance()->deleteDebugWindow();

    // A start that ended before its window was made (no display) has no window manager either.
    if (x40893_ui::MainWindowManager::hasInstance())
    {
        auto* windows = x40893_ui::MainWindowManager::getInstance();
        if (windows->getMainWindow() != nullptr)
        {
            midi::MidiDeviceManager::getInstance()->closePorts();
            windows->deleteMainWindow();
        }
    }

    eventQueueWatcher.reset();
    focusRing.reset();
    ui::FocusHandBack::uninstall();
    ui::HeldKeysGuard::uninstall();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void qzRezudadidApplication::systemRequestedQuit()
{
    // Asked by the window manager (its close button, a key of its own): no key that a window of
    // the program took asked for it, though one that answers the question about changes does.
    ui::HeldKeysGuard::forgetLatestKeyPress();

    if (auto* window = x40893_ui::MainWindowManager::getInstance()->getMainWindow())
        window->toFront (true);

    x40893_application::quitIfAllowed();
}

void qzRezudadidApplication::anotherInstanceStarted (const juce::String& commandLine)
{
    x40893_application::CommandLineProcessor (&startupProcess).processCommandLine (commandLine);
}
