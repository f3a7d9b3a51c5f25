#pragma once

#include "ui/DefaultLookAndFeel.h"
#include "ui/desktop/DialogKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// What both write confirmations share: OK, Cancel and the toggle that stops the question, the
// dark background, and the answer. OK stores "WarnBeforeWriting" as the opposite of the toggle
// and ends the dialog with 1; Cancel ends it with 0 and stores nothing. Return is OK, Escape Cancel.
class WriteConfirmationComponent : public juce::Component,
                                   public juce::Button::Listener
{
public:
    ~WriteConfirmationComponent() override;

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    juce::TextButton& getOkButton() noexcept           { return okButton; }
    juce::TextButton& getCancelButton() noexcept       { return cancelButton; }
    juce::ToggleButton& getDontConfirmToggle() noexcept { return dontConfirmToggle; }

protected:
    struct Layout
    {
        const char* okKey;
        juce::Rectangle<int> okBounds, cancelBounds;
        const char* toggleKey;
        juce::Rectangle<int> toggleBounds;
        int width, height;
    };

    WriteConfirmationComponent();

    // A label in the "DialogText" font, white, not editable. Added as a child now, so that the
    // derived class's texts come before the buttons.
    void setUpLabel (juce::Label& label, const juce::String& text, juce::Rectangle<int> bounds,
                     juce::Justification justification);

    // Adds the buttons and the toggle after the texts, then gives everything the look and feel
    // and sets the size.
    void finishSetUp (const Layout& layout);

    x40893_ui::DefaultLookAndFeel lookAndFeel;   // first member: every child goes before it

private:
    juce::TextButton okButton { "OkButton" };
    juce::TextButton cancelButton { "CancelButton" };
    juce::ToggleButton dontConfirmToggle { "DontWarning" };
    DialogKeys keys { *this, &okButton, &cancelButton };

    JUCE_DECLARE_NON_COPYABLE (WriteConfirmationComponent)
};

// A label drawn in its own font over as many lines as its text needs. The application's look
// and feel would draw every label in one font of its own, on one line.
class DialogTextLabel : public juce::Label
{
public:
    using juce::Label::Label;
    void paint (juce::Graphics& g) override;
};
} // namespace ui
