#pragma once

#include "ui/CustomTabbedComponent.h"
#include "ui/DefaultLookAndFeel.h"
#include "window/HeaderComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// The content of the main window: the header over six tabbed pages. It takes library, program
// and preset files dropped from the desktop and chains the window's command routing to the
// application's commands.
class MainComponent : public juce::Component,
                      public juce::DragAndDropContainer,
                      public juce::ApplicationCommandTarget,
                      public juce::FileDragAndDropTarget
{
public:
    static constexpr int headerHeight = 85;
    static constexpr int tabBarDepth = 30;
    static constexpr juce::uint32 tabColour = 0xff222222;

    MainComponent();
    ~MainComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    // Interested while no modal dialog is open and one of the files is a library, program or
    // preset file; a drop hands the first such file to its file operation.
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    HeaderComponent& getHeader() noexcept               { return *header; }
    ui::CustomTabbedComponent& getTabs() noexcept       { return *tabs; }

    // The tab names, in tab order.
    static juce::StringArray getTabNames();

private:
    template <typename Page>
    void addPage (const juce::String& name, int width, int height);

    x40893_ui::DefaultLookAndFeel lookAndFeel;
    std::unique_ptr<HeaderComponent> header;
    std::unique_ptr<ui::CustomTabbedComponent> tabs;
    std::vector<juce::ChangeListener*> tabBarListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
