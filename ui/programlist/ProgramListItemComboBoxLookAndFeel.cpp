/*
 * Gives the tuning box and its drop-down list the same font from the font library. It sets the
 * list's colours on this look-and-feel, so they reach only components that use it.
 */
#include "ui/programlist/ProgramListItemComboBoxLookAndFeel.h"

#include "ui/FontLibrary.h"

namespace
{
// One key serves both the box and its popup, so the two always match.
constexpr const char* tuningFontKey = "ProgramListScaleSet";
}

ProgramListItemComboBoxLookAndFeel::ProgramListItemComboBoxLookAndFeel()
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff333333));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xffd3d3d3));
    setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xffd3d3d3));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff666666));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
}

juce::Font ProgramListItemComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return ui::FontLibrary::getInstance()->getFont (tuningFontKey);
}

juce::Font ProgramListItemComboBoxLookAndFeel::getPopupMenuFont()
{
    return ui::FontLibrary::getInstance()->getFont (tuningFontKey);
}
