/*
 * Runs a command's dialog content inside the application's modal bracket and gives the dialogs'
 * buttons their shared look.
 */
#include "ui/CommandDialog.h"

#include "base/CQRVResource.h"
#include "ui/ModalDialogState.h"

namespace ui
{
int runCommandDialog (juce::Component& content, const juce::String& titleKey)
{
    auto* state = Singleton<ModalDialogState>::getInstance();

    // Both bracket calls share wasOpen, so a nested request leaves the open dialog's modal state
    // standing.
    bool wasOpen = false;
    state->enterModal (wasOpen);

    // The result stays -1 when another dialog is already open and nothing is shown.
    int result = -1;
    if (! wasOpen)
        // Escape is the content's key (its Cancel, or the window's closing), not the window's own.
        result = juce::DialogWindow::showModalDialog (CQRVResource::getLocalizedString (titleKey), &content, nullptr,
                                                      juce::Colour (0xffffffff), false, false, false);

    state->leaveModal (wasOpen);
    return result;
}

void styleDialogButton (juce::TextButton& button)
{
    button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                              | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    // These are the same colours as the alert boxes' buttons.
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0x49666666));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x69999999));
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
}
} // namespace ui
