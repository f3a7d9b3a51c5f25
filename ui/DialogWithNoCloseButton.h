#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace midi
{

// The modal window of the progress dialog. It has no title-bar buttons, and a close request
// from the window manager is ignored: only the dialog inside ends the modal loop.
class DialogWithNoCloseButton : public juce::DocumentWindow
{
public:
    DialogWithNoCloseButton (const juce::String& title, juce::Colour backgroundColour);
    ~DialogWithNoCloseButton() override;

    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogWithNoCloseButton)
};

} // namespace midi
