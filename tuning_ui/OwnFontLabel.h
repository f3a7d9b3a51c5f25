#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A label drawn in the font it was given. The application's look and feel draws every label in
// one font of its own; the tuning page and its dialogs name their labels' fonts.
class OwnFontLabel : public juce::Label
{
public:
    using juce::Label::Label;

    void paint (juce::Graphics& g) override
    {
        g.fillAll (findColour (backgroundColourId));

        if (! isBeingEdited())
        {
            g.setColour (findColour (textColourId));
            g.setFont (getFont());
            g.drawFittedText (getText(), getLocalBounds().reduced (getBorderSize().getLeft(), 0),
                              getJustificationType(), 1, 0.7f);
        }

        g.setColour (findColour (outlineColourId));
        g.drawRect (getLocalBounds());
    }
};
