/*
 * Tests of the preset information dialog. The fixture's helpers find the dialog's content inside a
 * modal window, and a slider's child buttons and text box. The first test runs askForInformation
 * six times. A driver step fills the fields and ends the dialog in a different way each time, and
 * the test checks that only OK returns information and that the shared modal flag is set only
 * while the dialog is open. The other tests check the layout, the slider ranges, the button
 * results and a snapshot.
 */
#include "ui/dialogs/PresetInformationEditComponent.h"

#include "base/CQRVResource.h"
#include "ui/ModalDialogState.h"

#include "support/ApplicationShellFixture.h"
#include "support/Snapshot.h"

namespace
{
class PresetInformationDialog : public qztest::ApplicationShellFixture
{
protected:
    // Null for any modal component that is not a dialog window holding this content, so the driver
    // step can pass over other modal components.
    static PresetInformationEditComponent* contentOf (juce::Component& modal)
    {
        if (auto* window = dynamic_cast<juce::DialogWindow*> (&modal))
            return dynamic_cast<PresetInformationEditComponent*> (window->getContentComponent());
        return nullptr;
    }

    // The slider's + and - buttons are found among its children by their text; null when no child
    // has that text.
    static juce::Button* sliderButton (juce::Slider& slider, const juce::String& text)
    {
        for (auto* child : slider.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
                return button;
        return nullptr;
    }

    // Takes the first Label child as the slider's text box; null when there is none.
    static juce::Label* sliderTextBox (juce::Slider& slider)
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }

    // Reads the program's own flag for an open dialog, not the framework's modal state.
    static bool modalFlag() { return Singleton<ui::ModalDialogState>::getInstance()->isModalDialogOpen(); }
};
} // namespace

// How the dialog ends decides whether the caller gets information: only OK gives it, although
// OK's result is the same 0 that a closed window gives.
TEST_F (PresetInformationDialog, OnlyOkGivesTheInformation)
{
    enum class Ending { ok, okUntouched, cancel, escape, escapeInTextField, closeButton };
    struct Case { const char* what; Ending ending; };
    const Case cases[] = {
        { "ok",                   Ending::ok },
        { "ok, untouched",        Ending::okUntouched },
        { "cancel",               Ending::cancel },
        { "escape",               Ending::escape },
        { "escape in text field", Ending::escapeInTextField },
        { "close button",         Ending::closeButton },
    };
    // Set only in the Escape-in-a-field case and checked right after that case's run.
    bool editorHadFocus = false;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        bool flagWhileOpen = false;
        juce::String title;

        // The step returns false for a modal component that is not this dialog, and true once it
        // has ended the dialog.
        qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
        {
            auto* dialog = contentOf (modal);
            if (dialog == nullptr)
                return false;

            // Read while the dialog is still open, because after askForInformation returns the
            // flag must be off again.
            flagWhileOpen = modalFlag();
            title = modal.getName();

            // The untouched case keeps the defaults, so OK then gives the default information,
            // with both sliders still at 1.
            if (c.ending != Ending::okUntouched)
            {
                dialog->getDataIdEditor().setText ("qz-factory-2");
                dialog->getNameEditor().setText ("Factory Two");
                dialog->getAuthorEditor().setText ("Sound Team");
                dialog->getDateEditor().setText ("2026-12-10");
                dialog->getCopyrightEditor().setText ("(c) Sound Team");
                dialog->getVersionSlider().setValue (12.0);
                dialog->getProgramCountSlider().setValue (480.0);
            }

            auto& window = dynamic_cast<juce::DialogWindow&> (modal);
            switch (c.ending)
            {
                case Ending::ok:
                case Ending::okUntouched:  dialog->getOkButton().triggerClick(); break;
                case Ending::cancel:       dialog->getCancelButton().triggerClick(); break;
                case Ending::escape:
                    // The key goes through the window's peer, as one from the window system would,
                    // not straight to a component.
                    if (auto* peer = modal.getPeer())
                        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
                    break;
                case Ending::escapeInTextField:
                    // As the window system hands the key over: to the focused field first.
                    dialog->getNameEditor().grabKeyboardFocus();
                    editorHadFocus = dialog->getNameEditor().hasKeyboardFocus (false);
                    if (auto* peer = modal.getPeer())
                        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
                    break;
                case Ending::closeButton:  window.closeButtonPressed(); break;
            }
            return true;
        });

        const auto information = PresetInformationEditComponent::askForInformation();
        EXPECT_TRUE (driver.stepDone());
        EXPECT_FALSE (driver.guardFired());
        if (c.ending == Ending::escapeInTextField)
            EXPECT_TRUE (editorHadFocus);
        EXPECT_TRUE (flagWhileOpen);
        EXPECT_FALSE (modalFlag());
        EXPECT_EQ (title, CQRVResource::getLocalizedString ("PresetInformationEditTitle"));

        switch (c.ending)
        {
            case Ending::ok:
                ASSERT_TRUE (information.has_value());
                EXPECT_EQ (information->DataID, "qz-factory-2");
                EXPECT_EQ (information->Name, "Factory Two");
                EXPECT_EQ (information->Author, "Sound Team");
                EXPECT_EQ (information->Date, "2026-12-10");
                EXPECT_EQ (information->Copyright, "(c) Sound Team");
                EXPECT_EQ (information->Prefix, "");
                EXPECT_EQ (information->Version, 12);
                EXPECT_EQ (information->NumOfProg, 480);
                break;
            case Ending::okUntouched:
                ASSERT_TRUE (information.has_value());
                // The expected value is a default PresetInformation with Version and NumOfProg at
                // 1, the sliders' starting values.
                EXPECT_EQ (*information, [] { x40893_data::PresetInformation i; i.Version = 1; i.NumOfProg = 1; return i; }());
                break;
            default:
                EXPECT_FALSE (information.has_value());
                break;
        }
    }

    // Not shown at all while another dialog is open.
    bool wasOpen = false;
    // With the flag already set, askForInformation gives nothing and leaves the flag set.
    // leaveModal with the same wasOpen then ends what enterModal began.
    Singleton<ui::ModalDialogState>::getInstance()->enterModal (wasOpen);
    EXPECT_FALSE (PresetInformationEditComponent::askForInformation().has_value());
    EXPECT_TRUE (modalFlag());
    Singleton<ui::ModalDialogState>::getInstance()->leaveModal (wasOpen);
}

TEST_F (PresetInformationDialog, ResultsAndTheNumbersStayInTheirRanges)
{
    PresetInformationEditComponent dialog;
    // Fixed sizes and positions, which the snapshot also depends on.
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 480, 380));
    EXPECT_EQ (dialog.getOkButton().getBounds(), juce::Rectangle<int> (272, 320, 78, 24));
    EXPECT_EQ (dialog.getDataIdEditor().getBounds(), juce::Rectangle<int> (152, 24, 288, 24));
    EXPECT_EQ (dialog.getProgramCountSlider().getBounds(), juce::Rectangle<int> (152, 264, 150, 24));

    struct Case { juce::Slider& slider; double minimum, maximum; };
    // Version runs from 1 to 1000 and the program count from 1 to 500.
    const Case cases[] = { { dialog.getVersionSlider(), 1, 1000 }, { dialog.getProgramCountSlider(), 1, 500 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slider.getName().toStdString());
        EXPECT_EQ (c.slider.getValue(), 1.0);
        auto* textBox = sliderTextBox (c.slider);
        ASSERT_NE (textBox, nullptr);
        // The text box does not take typing, so the value changes only through the buttons or
        // through code.
        EXPECT_FALSE (textBox->isEditableOnSingleClick() || textBox->isEditableOnDoubleClick());

        auto* up = sliderButton (c.slider, "+");
        auto* down = sliderButton (c.slider, "-");
        ASSERT_NE (up, nullptr);
        ASSERT_NE (down, nullptr);

        // From the start value 1, - stays at the minimum 1, and + then gives 2.
        down->triggerClick();
        pump();
        EXPECT_EQ (c.slider.getValue(), c.minimum);
        up->triggerClick();
        pump();
        EXPECT_EQ (c.slider.getValue(), c.minimum + 1);

        // At the maximum, + leaves the value there, and setValue above the range clamps it: 550
        // becomes 500 for the program count.
        c.slider.setValue (c.maximum);
        up->triggerClick();
        pump();
        EXPECT_EQ (c.slider.getValue(), c.maximum);
        c.slider.setValue (c.maximum + 50);
        EXPECT_EQ (c.slider.getValue(), c.maximum);
    }

    // The results the buttons end their dialog with: OK 0, Cancel 1.
    for (const bool ok : { true, false })
    {
        PresetInformationEditComponent content;
        juce::DialogWindow window ("test", juce::Colours::white, true, false);
        window.setContentNonOwned (&content, true);
        int result = -1;
        // -1 means the dialog has not ended yet, since the buttons end it with 0 or 1.
        window.enterModalState (false, juce::ModalCallbackFunction::create ([&result] (int r) { result = r; }));
        (ok ? content.getOkButton() : content.getCancelButton()).triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return result != -1; }));
        // OK's result is 0, the same as a closed window gives, so wasConfirmed is what tells OK
        // apart.
        EXPECT_EQ (result, ok ? 0 : 1);
        EXPECT_EQ (content.wasConfirmed(), ok);
        // The window holds the content without owning it, so the content is detached before both
        // go out of scope.
        window.clearContentComponent();
    }
}

TEST_F (PresetInformationDialog, Snapshot)
{
    PresetInformationEditComponent dialog;
    // Fixed text and values for a repeatable picture, with the program count at its maximum of
    // 500.
    dialog.getDataIdEditor().setText ("qz-factory-2");
    dialog.getNameEditor().setText ("Factory Two");
    dialog.getAuthorEditor().setText ("Sound Team");
    dialog.getVersionSlider().setValue (3.0);
    dialog.getProgramCountSlider().setValue (500.0);
    EXPECT_TRUE (qztest::writeSnapshot (dialog, "PresetInformationDialog"));
}
