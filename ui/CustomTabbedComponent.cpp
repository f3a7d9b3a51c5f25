/*
 * Tabbed component with its tabs along the top that reports each change of current tab, both index
 * and name, to the SelectedTabStatus singleton.
 */
#include "ui/CustomTabbedComponent.h"

#include "ui/SelectedTabStatus.h"

namespace ui
{

CustomTabbedComponent::CustomTabbedComponent()
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
}

CustomTabbedComponent::~CustomTabbedComponent() = default;

void CustomTabbedComponent::currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName)
{
    Singleton<SelectedTabStatus>::getInstance()->setSelectedTab (newCurrentTabIndex, newCurrentTabName);
}

} // namespace ui
