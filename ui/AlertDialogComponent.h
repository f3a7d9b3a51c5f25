#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/DefaultLookAndFeel.h"
#include "ui/desktop/DialogKeys.h"

// The content of every message and question box: a read-only message over one, two or three
// buttons. Results of its modal dialog: 1 OK / Yes, 2 No, 0 Cancel or the window closed.
// Return presses OK / Yes, Escape Cancel (with OK alone it closes the window), space the focused
// button; Tab walks the buttons (the message takes no focus).
class AlertDialogComponent : public juce::Component,
                             public juce::Button::Listener
{
public:
    enum Kind
    {
        kindOk = 0,
        kindOkCancel = 1,
        kindYesNoCancel = 2
    };

    enum Result
    {
        resultCancel = 0,
        resultFirst = 1,    // OK or Yes
        resultNo = 2
    };

    AlertDialogComponent (int kind, const juce::String& message);
    ~AlertDialogComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    // Shows an error message with OK inside the modal bracket; shows nothing while another
    // modal dialog is open.
    static void showMessage (const juce::String& title, const juce::String& message);

    // Runs a dialog of the given kind in the application's standard dialog window (opaque white,
    // not resizable) and returns its result. No modal bracket: the caller's.
    static int showModal (int kind, const juce::String& title, const juce::String& message);

    // The tallest message shown whole; a longer one scrolls within this height.
    static constexpr int maxMessageHeight = 320;

    int getKind() const noexcept { return kind; }
    const juce::String& getMessage() const noexcept { return message; }

    juce::TextEditor& getMessageView() noexcept  { return messageView; }
    juce::TextButton& getFirstButton() noexcept  { return firstButton; }
    juce::TextButton& getSecondButton() noexcept { return secondButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }

private:
    int getVisibleTextHeight();

    x40893_ui::DefaultLookAndFeel lookAndFeel;
    int kind;
    juce::String message;
    juce::TextEditor messageView;
    juce::TextButton firstButton, secondButton, cancelButton;
    ui::DialogKeys keys { *this, &firstButton, nullptr };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertDialogComponent)
};
