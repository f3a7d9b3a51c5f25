/*
 * Wraps the framework's modal dialog in the application's modal state. enterModal reports through
 * wasOpen whether a modal was already open, and the dialog runs only if none was. leaveModal
 * always gets that same flag back.
 */
#include "tuning_ui/TuningDialogWindow.h"

#include "base/CQRVResource.h"
#include "ui/ModalDialogState.h"

int runTuningDialog (juce::Component& content, const juce::String& titleKey)
{
    auto* state = Singleton<ui::ModalDialogState>::getInstance();

    bool wasOpen = false;
    state->enterModal (wasOpen);

    int result = -1;
    if (! wasOpen)
        result = juce::DialogWindow::showModalDialog (CQRVResource::getLocalizedString (titleKey), &content, nullptr,
                                                      juce::Colour (0xffffffff), true, false, false);

    state->leaveModal (wasOpen);
    return result;
}
