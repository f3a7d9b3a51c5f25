#include "ui/programlist/ProgramPaneComponent.h"

#include "data/TuningGlobals.h"

ProgramPaneComponent::ProgramPaneComponent() = default;
ProgramPaneComponent::~ProgramPaneComponent() = default;

void ProgramPaneComponent::TabBarListener::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (auto* bar = dynamic_cast<juce::TabbedButtonBar*> (source))
        if (bar->getCurrentTabIndex() == 0)
            tuningPageActive = 0;
}
