// The questions before a write: the two dialog contents and how they are asked, through the
// real modal dialog window.

#include "base/PreferencesData.h"
#include "ui/dialogs/WriteConfirmation.h"
#include "ui/dialogs/WriteUserDataWarningComponent.h"
#include "ui/dialogs/WriteWarningComponent.h"

#include "support/ApplicationShellFixture.h"
#include "support/Snapshot.h"

using x40893_preferences::PreferencesData;

namespace
{
// The fixture answers the two real write confirmations through the modal loop. ask installs a
// ModalLoopDriver callback that answers the dialog and records what it saw in the fields below,
// and each test then checks those fields and the result.
class WriteConfirmationTest : public qztest::ApplicationShellFixture
{
protected:
    // A preference that was never stored reads as true, so the warning counts as on.
    static bool warning() { return PreferencesData::getInstance()->getBool ("WarnBeforeWriting", true); }
    static void setWarning (bool on) { PreferencesData::getInstance()->setBool ("WarnBeforeWriting", on); }

    // Escape is sent as a key press to the window's peer rather than as a click, so the dialog's
    // own key handling decides the answer.
    enum class Press { ok, cancel, escape };

    // Asks the question and answers it in the dialog with the toggle as given; what was seen
    // of the dialog is kept.
    bool ask (bool userData, Press press, bool toggle)
    {
        // The fields are reset first so they describe only this call; a call that shows nothing
        // leaves shown at 0 and title empty.
        shown = 0;
        title = {};
        // This remembers the window already answered, so a later callback for the same modal
        // window neither counts it again nor clicks again. The SafePointer becomes null once the
        // window is deleted.
        juce::Component::SafePointer<juce::Component> answered;
        qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
        {
            auto* window = dynamic_cast<juce::DialogWindow*> (&modal);
            // Only a DialogWindow whose content is a WriteConfirmationComponent is answered; any
            // other modal component is passed over.
            auto* content = window != nullptr ? dynamic_cast<ui::WriteConfirmationComponent*> (window->getContentComponent()) : nullptr;
            if (content == nullptr || answered.getComponent() == &modal)
                return false;
            answered = &modal;
            ++shown;
            title = modal.getName();
            // The flag is taken while the dialog is up, because after the call it must be clear
            // again.
            modalFlagWhileShown = ui::ModalDialogState::getInstance()->isModalDialogOpen();
            // sendNotification makes the toggle's listeners run as they would for a user's click,
            // before the button press.
            content->getDontConfirmToggle().setToggleState (toggle, juce::sendNotification);
            // If the window has no peer, the Escape case falls to the else branch and clicks
            // Cancel, which gives the same expected answer.
            if (press == Press::escape && window->getPeer() != nullptr)
                window->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
            else
                (press == Press::ok ? content->getOkButton() : content->getCancelButton()).triggerClick();
            return false;
        });

        const bool confirmed = userData ? ui::confirmUserDataWrite() : ui::confirmWriteToDevice();
        EXPECT_FALSE (driver.guardFired());
        // Whatever the answer, the modal flag set for the question must be cleared once the call
        // returns.
        EXPECT_FALSE (ui::ModalDialogState::getInstance()->isModalDialogOpen());
        return confirmed;
    }

    int shown = 0;
    juce::String title;
    bool modalFlagWhileShown = false;
};
} // namespace

TEST_F (WriteConfirmationTest, TheAnswerAndTheStoredWarningFollowTheButtonAndTheToggle)
{
    // warningAfter is the stored preference after the answer. Only OK with the toggle on turns the
    // warning off; Cancel or Escape with the toggle on leave it on.
    struct Case { const char* what; Press press; bool toggle; bool confirmed; bool warningAfter; };
    const Case cases[] = {
        { "OK",                      Press::ok,     false, true,  true },
        { "OK, do not confirm",      Press::ok,     true,  true,  false },
        { "Cancel, do not confirm",  Press::cancel, true,  false, true },
        { "Escape, do not confirm",  Press::escape, true,  false, true },
    };

    // Each case runs for both questions (false asks confirmWriteToDevice, true asks
    // confirmUserDataWrite), so eight dialogs are answered.
    for (bool userData : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (userData ? "user data: " : "write: ") + c.what);
            // The warning is turned back on before each case, because the previous case may have
            // turned it off and then no dialog would appear.
            setWarning (true);
            EXPECT_EQ (ask (userData, c.press, c.toggle), c.confirmed);
            EXPECT_EQ (shown, 1);
            EXPECT_EQ (title, text (userData ? "WriteUserDataWarningDialogTitle" : "WriteWarningDialogTitle"));
            EXPECT_TRUE (modalFlagWhileShown);
            EXPECT_EQ (warning(), c.warningAfter);
        }
    }
}

TEST_F (WriteConfirmationTest, WithTheWarningOffOrADialogOpenNothingIsShown)
{
    // Off: confirmed at once, for both kinds.
    setWarning (false);
    // A shown dialog answered with Cancel would return false, so true together with shown at 0
    // means both kinds were confirmed without a dialog.
    EXPECT_TRUE (ask (false, Press::cancel, false));
    EXPECT_TRUE (ask (true, Press::cancel, false));
    EXPECT_EQ (shown, 0);

    // Another dialog open: not confirmed, nothing shown, the flag still the other dialog's.
    setWarning (true);
    bool wasOpen = false;
    // This marks another modal dialog as open; wasOpen receives the flag's earlier state, and
    // leaveModal restores that state.
    ui::ModalDialogState::getInstance()->enterModal (wasOpen);
    EXPECT_FALSE (ui::confirmWriteToDevice());
    EXPECT_FALSE (ui::confirmUserDataWrite());
    EXPECT_TRUE (ui::ModalDialogState::getInstance()->isModalDialogOpen());
    ui::ModalDialogState::getInstance()->leaveModal (wasOpen);
    // Being refused because another dialog is open leaves the stored warning on.
    EXPECT_TRUE (warning());
}

TEST_F (WriteConfirmationTest, ContentsShowTheirTextsAndControlsWhereTheyBelong)
{
    ui::WriteWarningComponent write;
    EXPECT_EQ (write.getBounds(), juce::Rectangle<int> (0, 0, 455, 110));
    EXPECT_EQ (write.getFirstLine().getText(), text ("WriteWarningDialogLine1"));
    EXPECT_EQ (write.getSecondLine().getText(), text ("WriteWarningDialogLine2"));
    EXPECT_EQ (write.getOkButton().getButtonText(), text ("CommonOK"));
    // Cancel starts at x 288 and ends at 360, 8 pixels before OK; OK ends at 440, 15 pixels inside
    // the 455-pixel width.
    EXPECT_EQ (write.getOkButton().getBounds(), juce::Rectangle<int> (368, 72, 72, 24));
    EXPECT_EQ (write.getCancelButton().getBounds(), juce::Rectangle<int> (288, 72, 72, 24));
    EXPECT_EQ (write.getDontConfirmToggle().getButtonText(), text ("WriteWarningDialogDontConfirmNext"));
    EXPECT_FALSE (write.getDontConfirmToggle().getToggleState());
    EXPECT_EQ (write.getOkButton().getName(), "OkButton");
    EXPECT_EQ (write.getDontConfirmToggle().getName(), "DontWarning");

    ui::WriteUserDataWarningComponent userData;
    EXPECT_EQ (userData.getBounds(), juce::Rectangle<int> (0, 0, 540, 180));
    // The four lines as one text, in order, with no separator but their own line breaks.
    EXPECT_EQ (userData.getMessage().getText(), text ("WriteUserDataWarningDialogLine1") + text ("WriteUserDataWarningDialogLine2")
                                                    + text ("WriteUserDataWarningDialogLine3") + text ("WriteUserDataWarningDialogLine4"));
    EXPECT_EQ (juce::StringArray::fromLines (userData.getMessage().getText()).size(), 4) << userData.getMessage().getText();
    EXPECT_EQ (userData.getOkButton().getButtonText(), text ("WriteUserDataWarningDialogOk"));
    // Here OK stands left of Cancel: OK spans 318 to 445 and Cancel 453 to 525, again 8 pixels
    // apart and 15 pixels from the 540-pixel edge.
    EXPECT_EQ (userData.getOkButton().getBounds(), juce::Rectangle<int> (318, 139, 127, 24));
    EXPECT_EQ (userData.getCancelButton().getButtonText(), text ("CommonCancel"));
    EXPECT_EQ (userData.getCancelButton().getBounds(), juce::Rectangle<int> (453, 139, 72, 24));
    EXPECT_EQ (userData.getDontConfirmToggle().getBounds(), juce::Rectangle<int> (17, 139, 256, 24));

    // Every text fits its place (the message over its own lines).
    const auto& font = userData.getMessage().getFont();
    juce::StringArray lines;
    lines.addLines (userData.getMessage().getText());
    for (const auto& line : lines)
        EXPECT_LE (font.getStringWidthFloat (line), 504.0f) << line;
    // The lines together must fit in 112 pixels, so with four lines the font can be at most 28
    // pixels high.
    EXPECT_LE (font.getHeight() * (float) lines.size(), 112.0f);

    EXPECT_TRUE (qztest::writeSnapshot (write, "write-warning"));
    EXPECT_TRUE (qztest::writeSnapshot (userData, "write-user-data-warning"));
}
