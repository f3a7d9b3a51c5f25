/*
 * Lays out the two-line write warning. The two labels are set up with placeholders and then given
 * their localized lines. finishSetUp follows, with Cancel left of OK and the toggle at the far
 * left, in a 455 by 110 dialog.
 */
#include "ui/dialogs/WriteWarningComponent.h"

#include "base/CQRVResource.h"

namespace ui
{
WriteWarningComponent::WriteWarningComponent()
{
    const auto left = juce::Justification::centredLeft;
    setUpLabel (firstLine, TRANS ("This operation will rewrite data on the parvoline qz."), { 16, 16, 424, 16 }, left);
    setUpLabel (secondLine, TRANS ("Are you sure?"), { 16, 40, 424, 16 }, left);
    // The localized lines replace the TRANS texts passed to setUpLabel.
    firstLine.setText (CQRVResource::getLocalizedString ("WriteWarningDialogLine1"), juce::dontSendNotification);
    secondLine.setText (CQRVResource::getLocalizedString ("WriteWarningDialogLine2"), juce::dontSendNotification);

    finishSetUp ({ "CommonOK", { 368, 72, 72, 24 }, { 288, 72, 72, 24 },
                   "WriteWarningDialogDontConfirmNext", { 16, 72, 256, 24 }, dialogWidth, dialogHeight });
}

WriteWarningComponent::~WriteWarningComponent() = default;
} // namespace ui
