#pragma once

#include "ui/favorites/RightPaneComponent.h"
#include "ui/programlist/LeftPaneComponent.h"

// The "PROGRAM" page: the program list above, the favourites below. It takes library, program
// and preset files dropped from the desktop and hands them to the application, and passes
// command keys on to the application's commands. The favourite drags run through it.
class ProgramPaneComponent : public juce::Component,
                             public juce::DragAndDropContainer,
                             public juce::ApplicationCommandTarget,
                             public juce::FileDragAndDropTarget
{
public:
    ProgramPaneComponent();
    ~ProgramPaneComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // What the main component registers with the tab bar: the program list.
    juce::ChangeListener* getTabBarListener();

    LeftPaneComponent& getLeftPane() noexcept { return *leftPane; }
    RightPaneComponent& getRightPane() noexcept { return *rightPane; }

private:
    std::unique_ptr<RightPaneComponent> rightPane;
    std::unique_ptr<LeftPaneComponent> leftPane;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramPaneComponent)
};
