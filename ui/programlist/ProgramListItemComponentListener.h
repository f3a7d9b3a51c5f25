#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the program-list view hears from its cell editors: the name label and the tuning box.
class ProgramListItemComponentListener : public juce::Label::Listener,
                                         public juce::ComboBox::Listener
{
public:
    ~ProgramListItemComponentListener() override = default;

    void editorShown (juce::Label*, juce::TextEditor&) override {}
    void editorHidden (juce::Label*, juce::TextEditor&) override {}
};
