#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{

// The main window's tabbed pages; publishes every change of page through SelectedTabStatus.
class CustomTabbedComponent : public juce::TabbedComponent
{
public:
    CustomTabbedComponent();
    ~CustomTabbedComponent() override;

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomTabbedComponent)
};

} // namespace ui
