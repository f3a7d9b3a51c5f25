#pragma once

#include "ui/dialogs/WriteConfirmationComponent.h"

namespace ui
{
// Asks before the library, selected programs or a tuning are written to the instrument.
class WriteWarningComponent : public WriteConfirmationComponent
{
public:
    static constexpr int dialogWidth = 455;
    static constexpr int dialogHeight = 110;

    WriteWarningComponent();
    ~WriteWarningComponent() override;

    const juce::Label& getFirstLine() const noexcept  { return firstLine; }
    const juce::Label& getSecondLine() const noexcept { return secondLine; }

private:
    DialogTextLabel firstLine { "FirstLine" };
    DialogTextLabel secondLine { "SecondLine" };

    JUCE_DECLARE_NON_COPYABLE (WriteWarningComponent)
};
} // namespace ui
