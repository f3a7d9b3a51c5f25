/*
 * Asks before a write to the instrument, once for each of the two kinds of write. Each entry point
 * returns true without asking when the warnBeforeWriting preference is off. Otherwise askInDialog
 * shows its content component in a blocking dialog, but only if the shared modal state reports
 * that no other modal was open. It leaves the modal state on every path before it returns.
 */
#include "ui/dialogs/WriteConfirmation.h"

#include "base/CQRVResource.h"
#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "ui/ModalDialogState.h"
#include "ui/dialogs/WriteUserDataWarningComponent.h"
#include "ui/dialogs/WriteWarningComponent.h"

#include <memory>

namespace ui
{
namespace
{
bool warningIsOn()
{
    return x40893_preferences::PreferencesData::getInstance()->getBool (x40893_preferences::keys::warnBeforeWriting, true);
}

template <typename Content>
bool askInDialog (const char* titleKey)
{
    auto* state = Singleton<ModalDialogState>::getInstance();
    bool wasOpen = false;
    // enterModal reports through wasOpen whether a modal dialog was already open. leaveModal gets
    // the same flag, so the two calls stay paired on every path.
    state->enterModal (wasOpen);

    bool confirmed = false;
    if (! wasOpen)
    {
        auto content = std::make_unique<Content>();
        content->setSize (Content::dialogWidth, Content::dialogHeight);
        // This call blocks until the dialog ends. The component's OK button ends it with 1 and
        // Cancel with 0.
        const int result = juce::DialogWindow::showModalDialog (CQRVResource::getLocalizedString (titleKey), content.get(),
                                                                nullptr, juce::Colour (0xffffffff), false, false, false);
        content.reset();
        // Only OK goes on: a loop ended any other way (closed, or dismissed by the system) did
        // not confirm anything.
        confirmed = result == 1;
    }

    state->leaveModal (wasOpen);
    return confirmed;
}
} // namespace

bool confirmWriteToDevice()
{
    // The || stops at the preference: with warnings off, no dialog is built and the write goes on.
    return ! warningIsOn() || askInDialog<WriteWarningComponent> ("WriteWarningDialogTitle");
}

bool confirmUserDataWrite()
{
    return ! warningIsOn() || askInDialog<WriteUserDataWarningComponent> ("WriteUserDataWarningDialogTitle");
}
} // namespace ui
