#pragma once

#include "app/ApplicationStartupProcess.h"
#include "platform/QuitSignal.h"
#include "ui/desktop/FocusRing.h"
#include "ui/desktop/WindowEventQueueWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The application object: names the application, keeps it to one instance, and owns the
// orderly start and end of the program.
class qzRezudadidApplication : public juce::JUCEApplication
{
public:
    // With 'quitSignal', SIGTERM and SIGINT end the program through shutdown() (see initialise()).
    explicit qzRezudadidApplication (platform::QuitSignal* signals = nullptr) : quitSignal (signals) {}

    const juce::String getApplicationName() override { return "parvoline qz Raruv Rezudadid"; }
    const juce::String getApplicationVersion() override { return "1.0.5"; }
    // One instance per user is kept by the single-instance channel in main(), which hands a later
    // start's command line over. The framework's own check cannot hand anything over on this
    // system, and its lock (in /var/tmp) is shared by every user of the machine, so that another
    // user's running instance would make this start end without a word: it stays off.
    bool moreThanOneInstanceAllowed() override { return true; }

    // The quit signals, language and fonts, the application's data, the main window, the command
    // line, then the device search (or the start-up continuation at once).
    void initialise (const juce::String& commandLine) override;

    // Closes the ports and the main window (which stores its bounds), then drops the look and feel.
    void shutdown() override;

    // The main window's close button and the system's quit request: refused during a device
    // search or a transfer or while a dialog is open; asks about an edited library first.
    void systemRequestedQuit() override;

    // A later start's command line (handed over to this instance), opened like the launch's.
    void anotherInstanceStarted (const juce::String& commandLine) override;

    x40893_application::ApplicationStartupProcess& getStartupProcess() noexcept { return startupProcess; }

private:
    x40893_application::ApplicationStartupProcess startupProcess;
    platform::QuitSignal* quitSignal = nullptr;
    std::unique_ptr<ui::WindowEventQueueWatcher> eventQueueWatcher;
    std::unique_ptr<ui::FocusRing> focusRing;
};
