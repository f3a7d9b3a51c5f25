/*
 * Builds the message and question boxes: a read-only, transparent text view above up to three
 * square buttons. The kind passed to the constructor chooses the buttons' captions, which ones are
 * visible and which keys press them. The dialog's height follows the message's text height, capped
 * at maxMessageHeight, and resized lays the buttons out in a row below the visible text according
 * to the kind. A click ends the enclosing dialog window with resultFirst, resultNo or
 * resultCancel; showMessage wraps showModal in the application's modal bracket.
 */
#include "ui/AlertDialogComponent.h"

#include "base/CQRVResource.h"
#include "ui/CloseParentDialog.h"
#include "ui/ModalDialogState.h"

namespace
{
    constexpr int buttonWidth = 88;
    constexpr int buttonHeight = 24;
    constexpr int messageViewHeight = 56;
}

AlertDialogComponent::AlertDialogComponent (int dialogKind, const juce::String& messageText)
    : kind (dialogKind), message (messageText)
{
    addAndMakeVisible (messageView);
    messageView.setMultiLine (true, true);
    messageView.setReturnKeyStartsNewLine (false);
    messageView.setReadOnly (true);
    messageView.setScrollbarsShown (false);
    messageView.setCaretVisible (false);
    messageView.setPopupMenuEnabled (false);
    messageView.setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    messageView.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00ffffff));
    messageView.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x40ffffff));
    messageView.setColour (juce::TextEditor::shadowColourId, juce::Colour (0x00000000));
    messageView.setBounds (16, 16, 384, messageViewHeight);

    // All three buttons are set up even when a kind hides some, so visibility alone decides what
    // shows; the second button is drawn darker.
    for (auto* button : { &firstButton, &secondButton, &cancelButton })
    {
        addAndMakeVisible (button);
        button->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                   | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
        button->addListener (this);
        button->setColour (juce::TextButton::buttonColourId,
                           juce::Colour (button == &secondButton ? 0x49333333 : 0x49666666));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x69999999));
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffffff));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffffff));
    }

    // Only the sizes set here last; resized moves every button onto its row.
    firstButton.setBounds (16, 88, buttonWidth, buttonHeight);
    secondButton.setBounds (106, 88, buttonWidth, buttonHeight);

    messageView.setLookAndFeel (&lookAndFeel);
    for (auto* button : { &firstButton, &secondButton, &cancelButton })
        button->setLookAndFeel (&lookAndFeel);

    messageView.setText (message, false);

    switch (kind)
    {
        case kindOkCancel:
            firstButton.setButtonText (CQRVResource::getLocalizedString ("CommonOK"));
            cancelButton.setButtonText (CQRVResource::getLocalizedString ("CommonCancel"));
            secondButton.setVisible (false);
            // Return presses OK and Escape presses Cancel.
            keys.setButtons (&firstButton, &cancelButton);
            break;

        case kindYesNoCancel:
            firstButton.setButtonText (CQRVResource::getLocalizedString ("CommonYes"));
            secondButton.setButtonText (CQRVResource::getLocalizedString ("CommonNo"));
            cancelButton.setButtonText (CQRVResource::getLocalizedString ("CommonCancel"));
            keys.setButtons (&firstButton, &cancelButton);
            break;

        // For kindOk and any unknown kind, OK stands alone, and the keys keep the header's binding
        // of Return to OK with no Cancel.
        default:
            firstButton.setButtonText (CQRVResource::getLocalizedString ("CommonOK"));
            secondButton.setVisible (false);
            cancelButton.setVisible (false);
            break;
    }

    // A longer message gives a taller dialog whose view shows all of it, up to a limit beyond
    // which the view scrolls; a short one keeps the view's own height.
    const int textHeight = messageView.getTextHeight();
    // Example: a 500-pixel text turns on the scrollbars and gets a 320-pixel view; a 100-pixel
    // text shows whole in a 100-pixel view.
    if (textHeight > maxMessageHeight)
        messageView.setScrollbarsShown (true);
    if (textHeight > messageViewHeight)
        messageView.setSize (messageView.getWidth(), getVisibleTextHeight());

    // Starting from the empty initial size, this call always triggers resized, so the buttons are
    // placed even when the next call comes out at the same 420 by 120.
    setSize (420, 120);
    // 16 above the text, 25 down to the buttons, 24 of button and 16 below add up to 81; for
    // example, a 40-pixel text gives a height of 121.
    setSize (420, 81 + getVisibleTextHeight());
}

int AlertDialogComponent::getVisibleTextHeight()
{
    // Never more than maxMessageHeight, the height past which the view scrolls.
    return juce::jmin (messageView.getTextHeight(), maxMessageHeight);
}

AlertDialogComponent::~AlertDialogComponent()
{
    messageView.setLookAndFeel (nullptr);
    for (auto* button : { &firstButton, &secondButton, &cancelButton })
        button->setLookAndFeel (nullptr);
}

void AlertDialogComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff333333));
}

void AlertDialogComponent::resized()
{
    // width - 104 leaves a 16-pixel right margin after an 88-wide button.
    cancelButton.setBounds (getWidth() - 104, 88, buttonWidth, buttonHeight);

    const int y = getVisibleTextHeight() + messageView.getY() + 25;
    for (auto* button : { &firstButton, &secondButton, &cancelButton })
        button->setTopLeftPosition (button->getX(), y);

    const int right = messageView.getRight();

    // With right at 400: Yes/No/Cancel puts Yes at 16, No at 120 and Cancel at 312; OK/Cancel puts
    // OK at 312 and Cancel at 208, leaving a 16-pixel gap.
    switch (kind)
    {
        case kindYesNoCancel:
            firstButton.setTopLeftPosition (messageView.getX(), y);
            secondButton.setTopLeftPosition (messageView.getX() + 104, y);
            cancelButton.setTopLeftPosition (right - buttonWidth, y);
            break;

        case kindOkCancel:
            // OK on the right, Cancel to its left.
            firstButton.setTopLeftPosition (right - buttonWidth, y);
            cancelButton.setTopLeftPosition (right - 192, y);
            break;

        default:
            firstButton.setTopLeftPosition (right - buttonWidth, y);
            break;
    }
}

void AlertDialogComponent::buttonClicked (juce::Button* button)
{
    // Each button ends the enclosing dialog with its own result.
    if (button == &firstButton)
        closeParentDialog (this, resultFirst);
    else if (button == &secondButton)
        closeParentDialog (this, resultNo);
    else if (button == &cancelButton)
        closeParentDialog (this, resultCancel);
}

int AlertDialogComponent::showModal (int kind, const juce::String& title, const juce::String& message)
{
    // showModalDialog returns only after the dialog ends, with the value passed to exitModalState,
    // so the content can live on this frame.
    AlertDialogComponent content (kind, message);
    // Escape is the content's key (its Cancel), not the window's.
    return juce::DialogWindow::showModalDialog (title, &content, nullptr, juce::Colour (0xffffffff),
                                                false, false, false);
}

void AlertDialogComponent::showMessage (const juce::String& title, const juce::String& message)
{
    auto* state = Singleton<ui::ModalDialogState>::getInstance();

    bool wasOpen = false;
    // enterModal reports whether a modal dialog was already open; leaveModal gets the same flag,
    // so only the call that opened the bracket closes it.
    state->enterModal (wasOpen);

    if (! wasOpen)
        showModal (kindOk, title, message);

    state->leaveModal (wasOpen);
}
