/*
 * Builds the top strip of the main window: a two-line program display and six image buttons whose
 * text, position and command come from one table indexed by ButtonIndex. When the application link
 * exists, the buttons are bound to its command manager, so a click runs the command and
 * buttonClicked itself does nothing. The display is rewritten on every current-program or data
 * change. paint draws the bezel, captions and logo at fixed places and skips any image that failed
 * to load.
 */
#include "window/HeaderComponent.h"

#include "ui/ApplicationLink.h"
#include "ui/CommandIds.h"
#include "ui/FontLibrary.h"
#include "ui/desktop/ResourceImage.h"

namespace
{
struct ButtonLayout
{
    const char* text;
    juce::Rectangle<int> bounds;
    int command;
};

// Entries follow ButtonIndex order, so buttonLayouts[userUnitSendAll] is the fifth one; the array
// is sized by numButtons, so the table and the enum must change together.
const ButtonLayout buttonLayouts[HeaderComponent::numButtons] = {
    { "SEND ALL",    { 640, 18, 80, 24 }, ui::commands::midiWriteLibrary },
    { "SEND",        { 548, 17, 80, 24 }, ui::commands::midiWriteProgram },
    { "RECEIVE",     { 548, 43, 80, 24 }, ui::commands::midiReceiveProgram },
    { "RECEIVE ALL", { 640, 43, 80, 24 }, ui::commands::midiReceiveLibrary },
    { "SEND ALL",    { 761, 18, 80, 24 }, ui::commands::midiWriteUserData },
    { "RECEIVE ALL", { 761, 43, 80, 24 }, ui::commands::midiReceiveUserData },
};
} // namespace

HeaderComponent::HeaderComponent()
    : currentProgramRegistration (*x40893_data::CurrentProgramData::getInstance(), *this),
      dataChangeRegistration (*data::DataChangeBroadcaster::getInstance(), *this),
      pageRegistration (*x40893_ui::RightPanePageModel::getInstance(), *this)
{
    // Starts blank; the updateProgramDisplay call at the end of the constructor fills both lines.
    display.setText ({}, {});
    display.setSize (200, 40);
    addAndMakeVisible (display);
    display.setBounds (283, 23, 204, 40);

    const auto normalImage = ui::loadResourceImage ("HeaderButtonNormal_png");
    const auto pressedImage = ui::loadResourceImage ("HeaderButtonPressed_png");

    for (int i = 0; i < numButtons; ++i)
    {
        auto& button = buttons[(size_t) i];
        button = std::make_unique<ui::ImageTextButton> (buttonLayouts[i].text);
        addAndMakeVisible (*button);
        button->setButtonText (buttonLayouts[i].text);
        button->addListener (this);
        button->setImages (false, true, true,
                           normalImage, 1.0f, juce::Colour(),
                           juce::Image(), 1.0f, juce::Colour (0x25333333),
                           pressedImage, 1.0f, juce::Colour (0x00ffffff),
                           0.0f);
    }

    bezelImage = ui::loadResourceImage ("HeaderDisplayBezel_png");
    userUnitCaptionImage = ui::loadResourceImage ("HeaderCaptionUserUnit_png");
    programCaptionImage = ui::loadResourceImage ("HeaderCaptionProgram_png");
    logoImage = ui::loadResourceImage ("HeaderLogo_png");

    const auto& font = Singleton<ui::FontLibrary>::getInstance()->getFont ("HeaderModeButton");
    for (auto& button : buttons)
    {
        button->setTextFont (font);
        button->setTextColour (juce::Colour (0xffd3d3d3));
    }

    // Without the application (a page's own tests) the buttons trigger nothing.
    if (auto* link = ui::ApplicationLink::get())
        for (int i = 0; i < numButtons; ++i)
            buttons[(size_t) i]->setCommandToTrigger (&link->getCommandManager(), buttonLayouts[i].command, false);

    setSize (1110, 400);

    // Both run once here so the display shows the current program from the start, not only after
    // the first change notification.
    pageChanged();
    updateProgramDisplay();
}

HeaderComponent::~HeaderComponent()
{
    // Each button is unbound from the command manager before the buttons are destroyed along with
    // the members.
    for (auto& button : buttons)
        button->setCommandToTrigger (nullptr, 0, false);
}

int HeaderComponent::getCommandOfButton (int index) noexcept
{
    // An index outside 0 to numButtons - 1 returns 0 instead of reading past the table: index 6
    // gives 0.
    return juce::isPositiveAndBelow (index, (int) numButtons) ? buttonLayouts[index].command : 0;
}

void HeaderComponent::currentProgramDataChanged() { updateProgramDisplay(); }
void HeaderComponent::dataChanged()               { updateProgramDisplay(); }

void HeaderComponent::pageChanged()
{
    // The right pane has one page; the header shows nothing of it.
    juce::ignoreUnused (x40893_ui::RightPanePageModel::getInstance()->page);
}

void HeaderComponent::buttonClicked (juce::Button*) {}

void HeaderComponent::updateProgramDisplay()
{
    auto* current = x40893_data::CurrentProgramData::getInstance();

    if (current->source == x40893_data::CurrentProgramData::NoProgram)
    {
        display.setText ("Prog ---", juce::String::repeatedString ("-", 16));
        return;
    }

    const juce::String prefix (current->source == x40893_data::CurrentProgramData::PresetProgram ? "Preset" : "Prog");
    // The 1-based index is padded to three digits: index 4 reads "Preset 005" for a preset and
    // "Prog 005" for any other source.
    const auto line1 = prefix + juce::String::formatted (" %03d", current->programIndex + 1);
    const auto line2 = current->getProgramData().getProgramName().trim();
    display.setText (line1, line2);
}

void HeaderComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111111));

    g.setColour (juce::Colour (0xff000000));
    // Black backing for the display area, drawn before the bezel image so the bezel lies over it.
    g.fillRect (276, 20, 212, 42);

    g.setOpacity (1.0f);
    if (bezelImage.isValid())
        g.drawImage (bezelImage, juce::Rectangle<float> (252, 17, 264, 52), juce::RectanglePlacement::stretchToFit);

    // Captions are centred in their boxes and may shrink to fit, but are never enlarged.
    const auto captionPlacement = juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize;
    if (userUnitCaptionImage.isValid())
        g.drawImage (userUnitCaptionImage, juce::Rectangle<float> (765, 5, 70, 10), captionPlacement);
    if (programCaptionImage.isValid())
        g.drawImage (programCaptionImage, juce::Rectangle<float> (603, 5, 60, 10), captionPlacement);

    if (logoImage.isValid())
        g.drawImage (logoImage, juce::Rectangle<float> (40, 12, 196, 52), juce::RectanglePlacement::stretchToFit);
}

void HeaderComponent::resized()
{
    // Button positions come from the table alone and do not follow the header's size.
    for (int i = 0; i < numButtons; ++i)
        buttons[(size_t) i]->setBounds (buttonLayouts[i].bounds);
}
