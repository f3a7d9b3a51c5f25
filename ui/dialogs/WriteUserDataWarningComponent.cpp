#include "ui/dialogs/WriteUserDataWarningComponent.h"

#include "base/CQRVResource.h"

namespace ui
{
WriteUserDataWarningComponent::WriteUserDataWarningComponent()
{
    setUpLabel (message, TRANS ("This operation will rewrite data on the parvoline qz."), { 16, 16, 504, 112 },
                juce::Justification::topLeft);

    // One text; the lines' own line breaks are the only ones.
    juce::String text;
    for (auto* key : { "WriteUserDataWarningDialogLine1", "WriteUserDataWarningDialogLine2",
                       "WriteUserDataWarningDialogLine3", "WriteUserDataWarningDialogLine4" })
        text << CQRVResource::getLocalizedString (key);
    message.setText (text, juce::dontSendNotification);

    finishSetUp ({ "WriteUserDataWarningDialogOk", { 318, 139, 127, 24 }, { 453, 139, 72, 24 },
                   "WriteUserDataWarningDialogDontConfirmNext", { 17, 139, 256, 24 }, dialogWidth, dialogHeight });

    // Only this Cancel button is drawn lit; its pressed colour stays the look and feel's.
    auto& cancel = getCancelButton();
    cancel.setColour (juce::TextButton::buttonColourId, juce::Colour (0x69999999));
    cancel.removeColour (juce::TextButton::buttonOnColourId);
}

WriteUserDataWarningComponent::~WriteUserDataWarningComponent() = default;
} // namespace ui
