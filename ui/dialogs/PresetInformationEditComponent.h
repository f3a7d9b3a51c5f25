#pragma once

#include "data/PresetInformation.h"
#include "ui/DefaultLookAndFeel.h"
#include "ui/desktop/DialogKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The dialog in which the library is described before it is saved as a preset file. OK copies
// the fields into the information and ends the dialog with okResult; Cancel ends it with
// cancelResult; Return in any field is OK, Escape Cancel. Closing the window with its close button
// ends it with the framework's 0, so a caller goes on only when wasConfirmed() says OK was pressed.
class PresetInformationEditComponent : public juce::Component,
                                       public juce::Slider::Listener,
                                       public juce::Button::Listener
{
public:
    static constexpr int okResult = 0;
    static constexpr int cancelResult = 1;

    PresetInformationEditComponent();
    ~PresetInformationEditComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override {}
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}

    // Filled by OK; until then every text is empty.
    const x40893_data::PresetInformation& getInformation() const noexcept { return information; }
    bool wasConfirmed() const noexcept { return confirmed; }

    juce::TextEditor& getDataIdEditor() noexcept    { return dataIdEditor; }
    juce::TextEditor& getNameEditor() noexcept      { return nameEditor; }
    juce::TextEditor& getAuthorEditor() noexcept    { return authorEditor; }
    juce::TextEditor& getDateEditor() noexcept      { return dateEditor; }
    juce::TextEditor& getCopyrightEditor() noexcept { return copyrightEditor; }
    juce::Slider& getVersionSlider() noexcept       { return versionSlider; }
    juce::Slider& getProgramCountSlider() noexcept  { return programCountSlider; }
    juce::TextButton& getOkButton() noexcept        { return okButton; }
    juce::TextButton& getCancelButton() noexcept    { return cancelButton; }

    // Runs the dialog (title "PresetInformationEditTitle") inside the modal bracket: the
    // information when OK was pressed; nothing when it was cancelled or closed, or when another
    // modal dialog is open.
    static std::optional<x40893_data::PresetInformation> askForInformation();

private:
    void setUpEditor (juce::TextEditor& editor, const juce::String& name, juce::Rectangle<int> bounds);
    void setUpSlider (juce::Slider& slider, const juce::String& name, double maximum, juce::Rectangle<int> bounds);
    void setUpLabel (juce::Label& label, juce::Rectangle<int> bounds);
    void setUpButton (juce::TextButton& button, juce::Rectangle<int> bounds);

    // First, so that it outlives every child that uses it.
    x40893_ui::DefaultLookAndFeel lookAndFeel;
    x40893_data::PresetInformation information;
    bool confirmed = false;

    juce::TextEditor nameEditor, authorEditor, dateEditor, copyrightEditor;
    juce::Slider versionSlider;
    juce::Label nameLabel { {}, TRANS ("display name") }, authorLabel { {}, TRANS ("author") },
                dateLabel { {}, TRANS ("date") }, copyrightLabel { {}, TRANS ("copyright") },
                versionLabel { {}, TRANS ("version") };
    juce::TextButton cancelButton { TRANS ("Cancel") }, okButton { TRANS ("OK") };
    juce::TextEditor dataIdEditor;
    juce::Label dataIdLabel { {}, TRANS ("data ID") };
    // The slider's number reads as the last program: "Program 1 ~ n".
    juce::Label programCountLabel { {}, TRANS ("Program       1  ~") };
    juce::Slider programCountSlider;
    ui::DialogKeys keys { *this, &okButton, &cancelButton };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetInformationEditComponent)
};
