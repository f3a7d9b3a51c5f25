#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qztest
{
// A window shown on the screen that keeps every key it is given, in order, to tell where keys act.
class KeyedWindow : public juce::DocumentWindow,
                    private juce::KeyListener
{
public:
    KeyedWindow (const juce::String& name, juce::Rectangle<int> bounds) : DocumentWindow (name, juce::Colours::white, 0, true)
    {
        setBounds (bounds);
        setVisible (true);
        addKeyListener (this);
    }

    ~KeyedWindow() override { removeKeyListener (this); }

    juce::Array<juce::KeyPress> keys;

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        keys.add (key);
        return true;
    }
};
} // namespace qztest
