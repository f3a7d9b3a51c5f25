#pragma once

#include "ui/DefaultLookAndFeel.h"
#include "ui/desktop/DialogKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The content of the preferences dialog: the MIDI port choice (automatic search or two named
// ports), the receive at start-up, the warning before writing and the program list's row
// height. OK stores them all in the preferences and closes the dialog with 1; Cancel closes it
// with 0 and leaves them as they were. The caller saves and applies them. Return is OK, Escape
// Cancel.
class PreferencesEditComponent : public juce::Component,
                                 public juce::ComboBox::Listener,
                                 public juce::Button::Listener,
                                 public juce::Slider::Listener
{
    // First, so that it outlives every child that uses it.
    x40893_ui::DefaultLookAndFeel lookAndFeel;

public:
    static constexpr int dialogWidth = 540;
    static constexpr int dialogHeight = 315;

    // The row heights offered, by slider position.
    static constexpr std::array<int, 5> listHeightTable { 20, 25, 30, 35, 40 };

    // The slider position of a stored row height: the first offered height that is at least
    // as high, the highest one above them all.
    static int sliderPositionOfHeight (int height);

    // Reads the preferences and the system's MIDI ports (once, now).
    PreferencesEditComponent();
    ~PreferencesEditComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox*) override {}
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}

    // The port names as listed when the dialog was built; item id i + 1 is name i.
    juce::StringArray inPortNames, outPortNames;
    // The row height as the lists had it when the dialog was built; Cancel stores it back.
    juce::int32 originalListHeight = 0;

    juce::GroupComponent otherGroup, portGroup;
    juce::ComboBox inputCombo, outputCombo;
    juce::ToggleButton manualToggle, autoReceiveToggle, warnToggle;
    juce::Label inputLabel, outputLabel;
    juce::TextButton cancelButton, okButton;
    juce::Label fontSizeLabel;
    juce::Slider sizeSlider;
    juce::Label sizeValueLabel;

private:
    void fillPortList (juce::ComboBox& combo, juce::StringArray& names, bool inputs, const juce::String& storedName);
    void storeAndClose();

    ui::DialogKeys keys { *this, &okButton, &cancelButton };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencesEditComponent)
};
