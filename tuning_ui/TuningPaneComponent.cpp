/*
 * Dark pane holding the tuning editor; through modelRegistration it observes the tuning pane's
 * page model for its whole life, and a page change only reads the model.
 */
#include "tuning_ui/TuningPaneComponent.h"

TuningPaneComponent::TuningPaneComponent()
    : modelRegistration (*Singleton<x40893_ui::TuningPanePageModel>::getInstance(), *this)
{
    addAndMakeVisible (tuningEditComponent);
    setSize (940, 450);
}

TuningPaneComponent::~TuningPaneComponent() = default;

void TuningPaneComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0c0c0c));
}

void TuningPaneComponent::resized()
{
    // The editor is placed at 75 + 790 + 75 = 940, the width set in the constructor, so it sits
    // centred across the pane's full height.
    tuningEditComponent.setBounds (75, 0, 790, getHeight());
}

void TuningPaneComponent::pageChanged()
{
    // The pane has one page; the model is only read.
    juce::ignoreUnused (Singleton<x40893_ui::TuningPanePageModel>::getInstance()->page);
}
