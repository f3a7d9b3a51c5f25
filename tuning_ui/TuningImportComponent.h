#pragma once

#include "tuning_ui/OwnFontLabel.h"
#include "ui/DefaultLookAndFeel.h"
#include "ui/desktop/DialogKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The tuning-import dialog: imports a Scala scale file into the tuning being edited, loads or
// clears the keyboard map that such imports go through, and shows which map is loaded. The
// imports are the application's (reached through ui::ApplicationLink); the dialog keeps no state.
// Return is OK; Escape closes the dialog.
class TuningImportComponent : public juce::Component,
                              public juce::AsyncUpdater,
                              public juce::Button::Listener
{
public:
    static constexpr int dialogWidth = 470;
    static constexpr int dialogHeight = 144;

    TuningImportComponent();
    ~TuningImportComponent() override;

    void paint (juce::Graphics&) override;
    void buttonClicked (juce::Button*) override;

    // Shows the loaded keyboard map's file name.
    void handleAsyncUpdate() override;

    juce::Label& getMapNameLabel() noexcept         { return mapNameLabel; }
    juce::TextButton& getMapImportButton() noexcept   { return mapImportButton; }
    juce::TextButton& getClearButton() noexcept       { return clearButton; }
    juce::TextButton& getScalaImportButton() noexcept { return scalaImportButton; }
    juce::TextButton& getOkButton() noexcept          { return okButton; }

    // Runs the dialog (title "ImportTuningDialogTitle") inside the modal bracket; nothing while
    // another modal dialog is open.
    static void showModally();

private:
    void setUpLabel (juce::Label& label, const juce::String& text, juce::Rectangle<int> bounds);
    void setUpButton (juce::TextButton& button, const juce::String& text, juce::Rectangle<int> bounds);
    void showMapName();

    x40893_ui::DefaultLookAndFeel lookAndFeel;
    OwnFontLabel mapLabel, mapNameLabel, scalaLabel;
    juce::TextButton mapImportButton, clearButton, scalaImportButton, okButton;
    ui::DialogKeys keys { *this, &okButton, nullptr };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TuningImportComponent)
};
