#include "ui/programlist/ProgramListItemComponentWrapper.h"

ProgramListItemComponentWrapper::ProgramListItemComponentWrapper()
{
    nameLabel.setItemMouseListener (this);
    tuningComboBox.setItemMouseListener (this);
}

ProgramListItemComponentWrapper::~ProgramListItemComponentWrapper()
{
    removeAllChildren();
}

void ProgramListItemComponentWrapper::itemMouseDown (juce::Component*, const juce::MouseEvent& event)
{
    notifyItemMouseDown (this, event);
}

void ProgramListItemComponentWrapper::itemMouseUp (juce::Component*, const juce::MouseEvent& event)
{
    notifyItemMouseUp (this, event);
}

void ProgramListItemComponentWrapper::itemMouseDrag (juce::Component*, const juce::MouseEvent& event)
{
    notifyItemMouseDrag (this, event);
}

void ProgramListItemComponentWrapper::showMode (int newMode)
{
    mode = newMode;
    auto& shown = mode == tuningMode ? static_cast<juce::Component&> (tuningComboBox) : nameLabel;

    if (getNumChildComponents() == 1 && getChildComponent (0) == &shown)
        return;

    removeAllChildren();
    addAndMakeVisible (shown);
}
