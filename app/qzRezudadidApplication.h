#pragma once

#include "app/ApplicationStartupProcess.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Creates the application's singletons in their fixed order and gives them their first
// contents: preferences (with the start-up defaults), text table, data centre, selection and
// edit statuses, undo limits.
void initialiseApplicationData();

class qzRezudadidApplication : public juce::JUCEApplication
{
public:
    // The main window as far as this step builds it: empty, placed from the preferences, and
    // storing its bounds there when it goes.
    class MainWindow : public juce::DocumentWindow
    {
    public:
        static constexpr int width = 940;
        static constexpr int minHeight = 620;
        static constexpr int maxHeight = 1400;

        // 'placeOnDesktop' false builds the window without a native peer (for checks of its layout).
        explicit MainWindow (const juce::String& name, bool placeOnDesktop = true);
        ~MainWindow() override;

        void resized() override;
        void moved() override;
        // The window never closes itself: closing is the application's quit request.
        void closeButtonPressed() override;

    private:
        void rememberBounds();

        juce::Rectangle<int> lastBounds;

        JUCE_DECLARE_NON_COPYABLE (MainWindow)
    };

    qzRezudadidApplication() = default;

    const juce::String getApplicationName() override { return "parvoline qz Raruv Rezudadid"; }
    const juce::String getApplicationVersion() override { return "1.0.5"; }
    bool moreThanOneInstanceAllowed() override { return false; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;

private:
    x40893_application::ApplicationStartupProcess startupProcess;
    std::unique_ptr<MainWindow> mainWindow;
};
