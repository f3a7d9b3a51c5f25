/*
 * Builds the bar as a plain named slider; its header swallows all mouse input.
 */
#include "ui/ProgressBarComponent.h"

namespace ui
{

ProgressBarComponent::ProgressBarComponent (const juce::String& componentName)
    : juce::Slider (componentName)
{
}

ProgressBarComponent::~ProgressBarComponent() = default;

} // namespace ui
