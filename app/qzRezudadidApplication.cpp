#include "app/qzRezudadidApplication.h"

namespace
{
class MainWindow : public juce::DocumentWindow
{
public:
    explicit MainWindow (const juce::String& name)
        : DocumentWindow (name, juce::Colours::black, DocumentWindow::allButtons)
    {
        setUsingNativeTitleBar (true);
        setResizable (false, false);
        centreWithSize (940, 620);
        setVisible (true);
    }

    void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
};
}

void qzRezudadidApplication::initialise (const juce::String&)
{
    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void qzRezudadidApplication::shutdown()
{
    mainWindow = nullptr;
}

void qzRezudadidApplication::systemRequestedQuit()
{
    quit();
}

void qzRezudadidApplication::anotherInstanceStarted (const juce::String&) {}
