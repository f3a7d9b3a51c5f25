#include "ui/DialogWithNoCloseButton.h"

namespace midi
{

DialogWithNoCloseButton::DialogWithNoCloseButton (const juce::String& title, juce::Colour backgroundColour)
    : juce::DocumentWindow (title, backgroundColour, 0, true)
{
}

DialogWithNoCloseButton::~DialogWithNoCloseButton() = default;

void DialogWithNoCloseButton::closeButtonPressed()
{
    // A transfer must not be abandoned half-way: the window manager's close request is ignored.
}

} // namespace midi
