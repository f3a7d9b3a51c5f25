/*
 * Builds the favourites page. It creates every slot, each of which reads its own favourite from
 * the library, adds the bank labels and the title, and places the slots in a grid when resized.
 */
#include "ui/favorites/FavoriteEditComponent.h"

namespace
{
constexpr int firstSlotX = 79;
constexpr int firstSlotY = 22;
constexpr int slotGap = 15;
constexpr int rowPitch = 48;

// Sets up a label without adding it; the constructor adds the three labels.
void setUpLabel (juce::Label& label, const juce::String& text, juce::Rectangle<int> bounds, juce::Justification justification)
{
    label.setText (TRANS (text), juce::dontSendNotification);
    label.setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    label.setJustificationType (justification);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textWhenEditingColourId, juce::Colours::black);
    label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setBounds (bounds);
}
} // namespace

FavoriteEditComponent::FavoriteEditComponent()
{
    for (int bank = 0; bank < numBanks; ++bank)
    {
        for (int position = 0; position < numPositions; ++position)
        {
            auto& slot = slots[(size_t) bank][(size_t) position];
            slot = std::make_unique<FavoriteDisplayComponent> (bank, position);
            addAndMakeVisible (*slot);
        }
    }

    setUpLabel (firstBankLabel, "1 - 8", { 25, 32, 45, 24 }, juce::Justification::centredRight);
    setUpLabel (secondBankLabel, "9 - 16", { 25, 76, 45, 24 }, juce::Justification::centredRight);
    setUpLabel (titleLabel, "FAVORITES", { 425, -5, 90, 24 }, juce::Justification::centred);
    addAndMakeVisible (firstBankLabel);
    addAndMakeVisible (secondBankLabel);
    addAndMakeVisible (titleLabel);

    // The same fixed size as RightPaneComponent.
    setSize (1100, 200);
}

FavoriteEditComponent::~FavoriteEditComponent() = default;

void FavoriteEditComponent::resized()
{
    for (int bank = 0; bank < numBanks; ++bank)
    {
        for (int position = 0; position < numPositions; ++position)
        {
            auto& slot = *slots[(size_t) bank][(size_t) position];
            // Columns step by slot width plus gap, and rows by the row pitch. Bank 1, position 3
            // lands at x = 79 + 3 × (84 + 15) = 376 and y = 22 + 48 = 70. The last column starts
            // at 772 and ends at 856.
            slot.setTopLeftPosition (firstSlotX + position * (slot.getWidth() + slotGap), firstSlotY + bank * rowPitch);
        }
    }
}
