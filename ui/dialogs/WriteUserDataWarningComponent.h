#pragma once

#include "ui/dialogs/WriteConfirmationComponent.h"

namespace ui
{
// Asks before the user units are written to the instrument (which also empties the undo history).
class WriteUserDataWarningComponent : public WriteConfirmationComponent
{
public:
    static constexpr int dialogWidth = 540;
    static constexpr int dialogHeight = 180;

    WriteUserDataWarningComponent();
    ~WriteUserDataWarningComponent() override;

    const juce::Label& getMessage() const noexcept { return message; }

private:
    DialogTextLabel message { "Message" };

    JUCE_DECLARE_NON_COPYABLE (WriteUserDataWarningComponent)
};
} // namespace ui
