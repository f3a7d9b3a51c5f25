#pragma once

#include "app/ApplicationInitialisation.h"
#include "app/ApplicationQuit.h"
#include "app/about/DebugWindowManager.h"
#include "base/CQRVResource.h"
#include "base/DebugModeModel.h"
#include "midi/device/MidiDeviceManager.h"
#include "platform/MidiSystem.h"
#include "platform/MidiVirtualBackend.h"
#include "ui/AlertDialogComponent.h"
#include "ui/ApplicationLink.h"
#include "ui/ModalLoopDriver.h"
#include "window/MainWindowManager.h"
#include "ui/presets/PresetWindowManager.h"

#include "support/ScopedConfigHome.h"
#include "support/ScriptedFileChooser.h"

#include <gtest/gtest.h>

namespace qztest
{
// The application's data as the start-up leaves it, in a temporary preferences folder, with
// MIDI ports of the test's own (none unless the test adds them), the file chooser scripted and
// quitting recorded instead of done. Everything goes again in TearDown.
class ApplicationShellFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        midiDeviceScanning = false;
        platform::MidiSystem::setBackend (midiBackend);
        x40893_application::setQuitHandler ([this] { ++quitRequests; });
        if (initialiseInSetUp)
        {
            x40893_application::setUpLanguageAndFonts();
            x40893_application::initialiseApplicationData();
        }
    }

    void TearDown() override
    {
        // Windows go before the framework's objects that their peers use.
        if (x40893_ui::PresetWindowManager::hasInstance())
            x40893_ui::PresetWindowManager::getInstance()->deletePresetWindow();
        if (x40893_debug::DebugWindowManager::hasInstance())
            x40893_debug::DebugWindowManager::getInstance()->deleteDebugWindow();
        if (x40893_ui::MainWindowManager::hasInstance())
            x40893_ui::MainWindowManager::getInstance()->deleteMainWindow();

        ui::ApplicationLink::connect (nullptr);
        x40893_application::setQuitHandler ({});
        juce::DeletedAtShutdown::deleteAll();
        juce::LocalisedStrings::setCurrentMappings (nullptr);
        auto* modes = x40893_application::DebugModeModel::getInstance();
        modes->developerMode = modes->debugWindow = false;
        platform::MidiSystem::setBackend (nullptr);
        midiDeviceScanning = false;
    }

    // Runs the message loop until the condition holds (bounded, so a fault fails instead of hanging).
    template <typename Condition>
    static bool pumpUntil (Condition condition, int limitMs = 10000)
    {
        for (int waited = 0; waited < limitMs; waited += 5)
        {
            if (condition())
                return true;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
        return condition();
    }

    // Delivers what the asynchronous updates have pending.
    static void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); }

    static juce::String text (const char* key) { return CQRVResource::getLocalizedString (key); }

    // The message dialog's content when the modal component is one.
    static AlertDialogComponent* alertOf (juce::Component& modal)
    {
        if (auto* window = dynamic_cast<juce::DialogWindow*> (&modal))
            return dynamic_cast<AlertDialogComponent*> (window->getContentComponent());
        return nullptr;
    }

    // A driver that answers the first message dialog with the given button (1 OK / Yes,
    // 2 No, 0 Cancel) and remembers its title and message.
    struct AlertAnswer
    {
        int button = 1;
        int shown = 0;
        juce::String title, message;
        juce::Component::SafePointer<juce::Component> lastAnswered;
    };

    static std::unique_ptr<ModalLoopDriver> answerAlerts (AlertAnswer& answer, int maxAlerts = 1)
    {
        return std::make_unique<ModalLoopDriver> ([&answer, maxAlerts] (juce::Component& modal)
        {
            auto* alert = alertOf (modal);
            // A clicked dialog stays modal until its click has been delivered.
            if (alert == nullptr || answer.lastAnswered.getComponent() == &modal)
                return false;
            answer.lastAnswered = &modal;
            ++answer.shown;
            answer.title = modal.getName();
            answer.message = alert->getMessage();
            auto& button = answer.button == 1 ? alert->getFirstButton()
                         : answer.button == 2 ? alert->getSecondButton() : alert->getCancelButton();
            button.triggerClick();
            return answer.shown >= maxAlerts;
        });
    }

    // A test that starts the whole application object clears it, so that the application's own
    // start-up creates everything.
    bool initialiseInSetUp = true;

    ScopedConfigHome configHome;
    std::shared_ptr<platform::MidiVirtualBackend> midiBackend = std::make_shared<platform::MidiVirtualBackend>();
    ScriptedFileChooser chooser;
    int quitRequests = 0;
};
} // namespace qztest
