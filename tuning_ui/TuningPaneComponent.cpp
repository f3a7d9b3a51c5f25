#include "tuning_ui/TuningPaneComponent.h"

#include "data/TuningGlobals.h"

TuningPaneComponent::TuningPaneComponent() = default;
TuningPaneComponent::~TuningPaneComponent() = default;

void TuningPaneComponent::TabBarListener::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (auto* bar = dynamic_cast<juce::TabbedButtonBar*> (source))
        if (bar->getCurrentTabIndex() == 5)
            tuningPageActive = 1;
}
