/*
 * Builds the body shared by both write confirmations and handles their answer. A derived
 * constructor calls setUpLabel for each of its texts first and finishSetUp last. That order adds
 * the texts as children before the buttons, and sets the look and feel only once every child
 * exists. buttonClicked then stores the preference and closes the parent dialog with 1 or 0.
 * DialogTextLabel draws its own text and shrinks its font to fit its box.
 */
#include "ui/dialogs/WriteConfirmationComponent.h"

#include "base/CQRVResource.h"
#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "ui/CloseParentDialog.h"
#include "ui/FontLibrary.h"

namespace ui
{
namespace
{
void setUpButtonColours (juce::TextButton& button)
{
    // Connected on every edge, the buttons are drawn by the look and feel with square corners.
    button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                              | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0x49666666));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x69999999));
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
}
} // namespace

WriteConfirmationComponent::WriteConfirmationComponent()
{
    // Placeholders only: finishSetUp replaces all three texts with localized strings.
    okButton.setButtonText (TRANS ("ok"));
    cancelButton.setButtonText (TRANS ("cancel"));
    dontConfirmToggle.setButtonText (TRANS ("Do not confirm from next time"));
    // The toggle starts off, so OK pressed without touching it keeps the warning on.
    dontConfirmToggle.setToggleState (false, juce::dontSendNotification);
    dontConfirmToggle.setColour (juce::ToggleButton::textColourId, juce::Colour (0xff808080));
    setUpButtonColours (okButton);
    setUpButtonColours (cancelButton);
}

WriteConfirmationComponent::~WriteConfirmationComponent()
{
    // The derived class's labels have gone already; the buttons go after this, the look and
    // feel (the first member) last.
    setLookAndFeel (nullptr);
}

void WriteConfirmationComponent::setUpLabel (juce::Label& label, const juce::String& text, juce::Rectangle<int> bounds,
                                             juce::Justification justification)
{
    label.setFont (juce::Font (15.0f, juce::Font::plain));
    label.setText (text, juce::dontSendNotification);
    // The "DialogText" font is set after the plain 15-point one and replaces it.
    label.setFont (Singleton<FontLibrary>::getInstance()->getFont ("DialogText"));
    label.setJustificationType (justification);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    label.setBounds (bounds);
    addAndMakeVisible (label);
}

void WriteConfirmationComponent::finishSetUp (const Layout& layout)
{
    // Only the OK text and the toggle text differ between the dialogs; Cancel always reads
    // "CommonCancel".
    okButton.setButtonText (CQRVResource::getLocalizedString (layout.okKey));
    okButton.setBounds (layout.okBounds);
    cancelButton.setButtonText (CQRVResource::getLocalizedString ("CommonCancel"));
    cancelButton.setBounds (layout.cancelBounds);
    dontConfirmToggle.setButtonText (CQRVResource::getLocalizedString (layout.toggleKey));
    dontConfirmToggle.setBounds (layout.toggleBounds);

    // The casts give the initializer list one element type, since TextButton and ToggleButton are
    // different classes.
    for (juce::Button* button : { (juce::Button*) &okButton, (juce::Button*) &cancelButton, (juce::Button*) &dontConfirmToggle })
    {
        addAndMakeVisible (button);
        // buttonClicked tells the buttons apart by comparing this pointer.
        button->addListener (this);
    }

    // Children without a look and feel of their own take the parent's, so one call after adding
    // them covers everything.
    setLookAndFeel (&lookAndFeel);
    // For example, the write warning passes 455 by 110.
    setSize (layout.width, layout.height);
}

// A click on the toggle lands here too and does nothing; its state is read only when OK is
// pressed.
void WriteConfirmationComponent::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        // Stored as the opposite of the toggle. Ticked gives false, so the next
        // confirmWriteToDevice or confirmUserDataWrite returns true without a dialog. Unticked
        // stores true.
        x40893_preferences::PreferencesData::getInstance()->setBool (x40893_preferences::keys::warnBeforeWriting,
                                                                     ! dontConfirmToggle.getToggleState());
        // 1 is the only result askInDialog counts as confirmed.
        closeParentDialog (this, 1);
    }
    else if (button == &cancelButton)
    {
        // Ticking the toggle and then cancelling leaves the preference as it was.
        closeParentDialog (this, 0);
    }
}

void WriteConfirmationComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff333333));
}

void DialogTextLabel::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));

    if (! isBeingEdited())
    {
        // The dialog font is taller than a one-line label's box: it shrinks to the box rather
        // than lose the tops and bottoms of its letters.
        const auto area = getBorderSize().subtractedFrom (getLocalBounds());
        auto font = getFont();
        // For example, a 16-pixel-high area with an 18-pixel font draws the text at 16 pixels.
        if ((float) area.getHeight() < font.getHeight())
            font = font.withHeight ((float) area.getHeight());

        g.setColour (findColour (textColourId));
        g.setFont (font);
        // Lines allowed equal area height divided by font height, at least 1. An area 112 high
        // with a 16-pixel font allows 7 lines, and a box whose font was shrunk to its height gets
        // 1.
        const int maxLines = juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight()));
        // The 0.8 lets the text be squeezed to 80% of its width before it is cut.
        g.drawFittedText (getText(), area, getJustificationType(), maxLines, 0.8f);
    }
}
} // namespace ui
