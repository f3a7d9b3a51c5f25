#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class qzRezudadidApplication : public juce::JUCEApplication
{
public:
    qzRezudadidApplication() = default;

    const juce::String getApplicationName() override { return "parvoline qz Raruv Rezudadid"; }
    const juce::String getApplicationVersion() override { return "1.0.5"; }
    bool moreThanOneInstanceAllowed() override { return false; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;

private:
    std::unique_ptr<juce::DocumentWindow> mainWindow;
};
