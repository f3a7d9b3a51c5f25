#pragma once

#include "base/ScopedListenerRegistration.h"
#include "data/CurrentProgramData.h"
#include "data/DataChangeBroadcaster.h"
#include "ui/ImageTextButton.h"
#include "ui/RightPanePageModel.h"
#include "window/ProgramNameDisplayComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The strip across the top of the main window: the program display naming the current program
// and the six buttons that start the transfers by command id.
class HeaderComponent : public juce::Component,
                        public x40893_data::CurrentProgramDataObserver,
                        public data::DataChangeObserver,
                        public x40893_ui::RightPanePageModelObserver,
                        public juce::Button::Listener
{
public:
    // The buttons in the order they are built.
    enum ButtonIndex
    {
        programSendAll,
        programSend,
        programReceive,
        programReceiveAll,
        userUnitSendAll,
        userUnitReceiveAll,
        numButtons
    };

    HeaderComponent();
    ~HeaderComponent() override;

    void currentProgramDataChanged() override;
    void dataChanged() override;
    void pageChanged() override;
    void buttonClicked (juce::Button*) override;

    // Both display lines from the current program.
    void updateProgramDisplay();

    void paint (juce::Graphics& g) override;
    void resized() override;

    ProgramNameDisplayComponent& getDisplay() noexcept { return display; }
    ui::ImageTextButton& getButton (int index) { return *buttons[(size_t) index]; }

    // The command each button triggers, by button index.
    static int getCommandOfButton (int index) noexcept;

private:
    ProgramNameDisplayComponent display;
    std::array<std::unique_ptr<ui::ImageTextButton>, numButtons> buttons;
    juce::Image bezelImage, userUnitCaptionImage, programCaptionImage, logoImage;

    ScopedListenerRegistration<x40893_data::CurrentProgramData, x40893_data::CurrentProgramDataObserver> currentProgramRegistration;
    ScopedListenerRegistration<data::DataChangeBroadcaster, data::DataChangeObserver> dataChangeRegistration;
    ScopedListenerRegistration<x40893_ui::RightPanePageModel, x40893_ui::RightPanePageModelObserver> pageRegistration;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderComponent)
};
