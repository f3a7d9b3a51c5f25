/*
 * Tests AlertDialogComponent as a plain component, checking button texts, layout and height for
 * each kind, and through its static showModal and showMessage calls. In the modal tests a
 * ModalLoopDriver hands its callback the current modal component. The callback finds the dialog
 * inside its DialogWindow and clicks a button or sends a key, returning false until the dialog is
 * there. Afterwards stepDone must report that the callback acted and guardFired must stay false.
 * The string table loaded in SetUp supplies the button captions, and TearDown deletes every object
 * registered with DeletedAtShutdown between tests.
 */
#include <gtest/gtest.h>
#include "base/CQRVResource.h"
#include "ui/AlertDialogComponent.h"
#include "ui/FontLibrary.h"
#include "ui/ModalDialogState.h"
#include "ui/ModalLoopDriver.h"

namespace
{
class AlertDialogComponentTest : public ::testing::Test
{
protected:
    // Loads the OK, Cancel, Yes and No texts into the resource singleton. The captions expected
    // below come from this table, so the load must succeed before any dialog is built.
    void SetUp() override
    {
        ASSERT_TRUE (Singleton<CQRVResource>::getInstance()->loadTableFromText (
            "<Strings><CommonOK Text=\"OK\"/><CommonCancel Text=\"Cancel\"/>"
            "<CommonYes Text=\"Yes\"/><CommonNo Text=\"No\"/></Strings>"));
    }

    void TearDown() override { juce::DeletedAtShutdown::deleteAll(); }

    // Returns null when the modal is not a DialogWindow or its content is not an
    // AlertDialogComponent; the driver callbacks treat that as not yet ready.
    static AlertDialogComponent* contentOf (juce::Component& modal)
    {
        if (auto* window = dynamic_cast<juce::DialogWindow*> (&modal))
            return dynamic_cast<AlertDialogComponent*> (window->getContentComponent());
        return nullptr;
    }
};
}

TEST_F (AlertDialogComponentTest, ButtonsByKind)
{
    struct Case { int kind; const char* first; const char* second; const char* cancel; bool secondShown, cancelShown; };
    // Unused buttons have empty text and are hidden, and an unknown kind such as 7 is laid out
    // like kindOk. Every kind has the same 420 width and a read-only message view.
    const Case cases[] = {
        { AlertDialogComponent::kindOk,          "OK",  "",   "",       false, false },
        { AlertDialogComponent::kindOkCancel,    "OK",  "",   "Cancel", false, true },
        { AlertDialogComponent::kindYesNoCancel, "Yes", "No", "Cancel", true,  true },
        { 7,                                     "OK",  "",   "",       false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        AlertDialogComponent dialog (c.kind, "Message");
        EXPECT_EQ (dialog.getFirstButton().getButtonText(), c.first);
        EXPECT_EQ (dialog.getSecondButton().getButtonText(), c.second);
        EXPECT_EQ (dialog.getCancelButton().getButtonText(), c.cancel);
        EXPECT_TRUE (dialog.getFirstButton().isVisible());
        EXPECT_EQ (dialog.getSecondButton().isVisible(), c.secondShown);
        EXPECT_EQ (dialog.getCancelButton().isVisible(), c.cancelShown);
        EXPECT_TRUE (dialog.getMessageView().isReadOnly());
        EXPECT_EQ (dialog.getMessageView().getText(), "Message");
        EXPECT_EQ (dialog.getWidth(), 420);
    }
}

TEST_F (AlertDialogComponentTest, LayoutPlacesCancelLeftOfOkAndYesNoCancelAcross)
{
    // Buttons are 88 wide with 16 between them. OK ends at 312 + 88 = 400, which is 20 inside the
    // 420 width, and Cancel sits at 312 - 16 - 88 = 208.
    AlertDialogComponent okCancel (AlertDialogComponent::kindOkCancel, "Replace?");
    EXPECT_EQ (okCancel.getFirstButton().getX(), 312);
    EXPECT_EQ (okCancel.getCancelButton().getX(), 208);

    AlertDialogComponent question (AlertDialogComponent::kindYesNoCancel, "Save?");
    // Yes and No start from the left edge at 16 and 16 + 88 + 16 = 120, while Cancel keeps the
    // right-hand place at 312.
    EXPECT_EQ (question.getFirstButton().getX(), 16);
    EXPECT_EQ (question.getSecondButton().getX(), 120);
    EXPECT_EQ (question.getCancelButton().getX(), 312);

    AlertDialogComponent message (AlertDialogComponent::kindOk, "Done");
    EXPECT_EQ (message.getFirstButton().getX(), 312);

    for (auto* dialog : { &okCancel, &question, &message })
        for (auto* button : { &dialog->getFirstButton(), &dialog->getSecondButton(), &dialog->getCancelButton() })
            if (button->isVisible())
            {
                EXPECT_EQ (button->getWidth(), 88);
                // Every visible button's bottom edge sits 16 above the dialog's bottom, whatever
                // the dialog's height.
                EXPECT_EQ (button->getBottom(), dialog->getHeight() - 16);
            }
}

TEST_F (AlertDialogComponentTest, LongerMessageGivesTallerDialog)
{
    AlertDialogComponent oneLine (AlertDialogComponent::kindOk, "One line");
    AlertDialogComponent threeLines (AlertDialogComponent::kindOk, "One\nTwo\nThree");

    // The dialog grows by exactly the extra text height, while the view itself stays at 56 for
    // three short lines.
    const int extraText = threeLines.getMessageView().getTextHeight() - oneLine.getMessageView().getTextHeight();
    EXPECT_GT (extraText, 0);
    EXPECT_EQ (threeLines.getHeight() - oneLine.getHeight(), extraText);
    EXPECT_EQ (threeLines.getMessageView().getHeight(), 56);
    EXPECT_EQ (threeLines.getFirstButton().getBottom(), threeLines.getHeight() - 16);
}

TEST_F (AlertDialogComponentTest, ButtonsAndEscapeGiveTheirResults)
{
    struct Case { const char* what; std::function<void (AlertDialogComponent&, juce::Component&)> act; int expected; };
    // Results are 1 for the first button, 2 for the second and 0 for Cancel; Escape gives the
    // Cancel result too.
    const Case cases[] = {
        { "yes",    [] (AlertDialogComponent& d, juce::Component&) { d.getFirstButton().triggerClick(); },  1 },
        { "no",     [] (AlertDialogComponent& d, juce::Component&) { d.getSecondButton().triggerClick(); }, 2 },
        { "cancel", [] (AlertDialogComponent& d, juce::Component&) { d.getCancelButton().triggerClick(); }, 0 },
        { "escape", [] (AlertDialogComponent&, juce::Component& window)
                    {
                        // Escape goes through the window's peer, as a key from the window system
                        // would, so the window must already have one.
                        ASSERT_NE (window.getPeer(), nullptr);
                        window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
                    }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The callback returns false until the dialog's window is the current modal, so the driver
        // keeps waiting instead of acting on another modal.
        qztest::ModalLoopDriver driver ([&c] (juce::Component& modal)
        {
            auto* content = contentOf (modal);
            if (content == nullptr)
                return false;
            c.act (*content, modal);
            return true;
        });

        // showModal stays in the modal loop until the callback's action closes the dialog, then
        // returns the result checked below.
        const int result = AlertDialogComponent::showModal (AlertDialogComponent::kindYesNoCancel, "Title", "Save first?");
        EXPECT_TRUE (driver.stepDone());
        EXPECT_FALSE (driver.guardFired());
        EXPECT_EQ (result, c.expected);
    }
}

// Keys as the window system hands them to the dialog's window: Return is OK / Yes wherever the
// focus lies (Cancel's included), Escape Cancel, or closes a message that has only OK.
TEST_F (AlertDialogComponentTest, ReturnAndEscapeGiveTheDefaultAndTheCancellingAnswer)
{
    const int returnKey = juce::KeyPress::returnKey, escapeKey = juce::KeyPress::escapeKey;
    struct Case { int kind; int key; bool focusOnCancel; int expected; };
    const Case cases[] = {
        { AlertDialogComponent::kindYesNoCancel, returnKey, false, AlertDialogComponent::resultFirst },
        { AlertDialogComponent::kindYesNoCancel, returnKey, true,  AlertDialogComponent::resultFirst },
        { AlertDialogComponent::kindYesNoCancel, escapeKey, false, AlertDialogComponent::resultCancel },
        { AlertDialogComponent::kindOkCancel,    returnKey, true,  AlertDialogComponent::resultFirst },
        { AlertDialogComponent::kindOkCancel,    escapeKey, false, AlertDialogComponent::resultCancel },
        { AlertDialogComponent::kindOk,          returnKey, false, AlertDialogComponent::resultFirst },
        { AlertDialogComponent::kindOk,          escapeKey, false, AlertDialogComponent::resultCancel },
    };

    for (const auto& c : cases)
    {
        // The trace names the kind, the key and the focus, so a failing row can be told apart.
        SCOPED_TRACE ("kind " + std::to_string (c.kind) + (c.key == returnKey ? ", Return" : ", Escape")
                      + (c.focusOnCancel ? ", Cancel focused" : ""));
        qztest::ModalLoopDriver driver ([&c] (juce::Component& modal)
        {
            auto* content = contentOf (modal);
            // Also waits until the window is showing, since the key is delivered through its peer.
            if (content == nullptr || ! modal.isShowing())
                return false;
            if (c.focusOnCancel)
                content->getCancelButton().grabKeyboardFocus();
            if (auto* peer = modal.getPeer())
                peer->handleKeyPress (juce::KeyPress (c.key));
            return true;
        }, 5000);

        const int result = AlertDialogComponent::showModal (c.kind, "Title", "Message");
        EXPECT_TRUE (driver.stepDone());
        EXPECT_FALSE (driver.guardFired());
        EXPECT_EQ (result, c.expected);
    }
}

TEST_F (AlertDialogComponentTest, ShowMessageRunsInsideTheModalBracket)
{
    // The dialog-state singleton tells whether a modal dialog is open; showMessage must set it
    // while its window is shown and clear it afterwards.
    auto* state = Singleton<ui::ModalDialogState>::getInstance();
    bool flagWhileShown = false;
    juce::String titleShown;

    qztest::ModalLoopDriver driver ([&] (juce::Component& modal)
    {
        auto* content = contentOf (modal);
        if (content == nullptr)
            return false;
        flagWhileShown = state->isModalDialogOpen();
        // The window's name carries the title passed to showMessage.
        titleShown = modal.getName();
        EXPECT_EQ (content->getKind(), AlertDialogComponent::kindOk);
        content->getFirstButton().triggerClick();
        return true;
    });

    AlertDialogComponent::showMessage ("Read Error", "The file is broken.");
    EXPECT_TRUE (driver.stepDone());
    EXPECT_TRUE (flagWhileShown);
    EXPECT_EQ (titleShown, "Read Error");
    EXPECT_FALSE (state->isModalDialogOpen());
}

TEST_F (AlertDialogComponentTest, ShowMessageWhileAnotherDialogIsOpenShowsNothing)
{
    auto* state = Singleton<ui::ModalDialogState>::getInstance();
    bool outer = false;
    // enterModal with the outer flag marks a dialog as already open, so showMessage below returns
    // without showing a window. leaveModal with the same flag clears the mark again.
    state->enterModal (outer);

    qztest::ModalLoopDriver driver ([] (juce::Component&) { return true; }, 500);
    AlertDialogComponent::showMessage ("Read Error", "The file is broken.");

    EXPECT_FALSE (driver.stepDone());  // no modal window ever appeared
    EXPECT_TRUE (state->isModalDialogOpen());
    state->leaveModal (outer);
    EXPECT_FALSE (state->isModalDialogOpen());
}

TEST_F (AlertDialogComponentTest, ALongMessageIsShownWholeAndAVeryLongOneScrolls)
{
    // A read error with a long path: all of it is visible, the buttons stay below it.
    const auto path = "/home/user/" + juce::String::repeatedString ("a folder with a long name/", 8) + "Library.pvlnqzlib";
    // Eight repetitions of the folder name make the text wrap over more lines than the 56-pixel
    // view holds.
    AlertDialogComponent longPath (AlertDialogComponent::kindOk, "The file could not be opened.\n" + path);
    auto& view = longPath.getMessageView();
    EXPECT_GT (view.getTextHeight(), 56);
    EXPECT_EQ (view.getHeight(), view.getTextHeight());
    // Below the limit the view takes the full text height, and the dialog is 81 pixels taller than
    // that.
    EXPECT_EQ (longPath.getHeight(), 81 + view.getTextHeight());
    EXPECT_GE (longPath.getFirstButton().getY(), view.getBottom());
    EXPECT_EQ (longPath.getFirstButton().getBottom(), longPath.getHeight() - 16);

    // Beyond the limit the dialog stops growing and the view scrolls.
    juce::StringArray lines;
    // Eighty lines exceed maxMessageHeight, so the view is capped there, the dialog stops at 81 +
    // maxMessageHeight, and scroll bars appear.
    for (int i = 0; i < 80; ++i)
        lines.add ("Line " + juce::String (i));
    AlertDialogComponent huge (AlertDialogComponent::kindOkCancel, lines.joinIntoString ("\n"));
    EXPECT_GT (huge.getMessageView().getTextHeight(), AlertDialogComponent::maxMessageHeight);
    EXPECT_EQ (huge.getMessageView().getHeight(), AlertDialogComponent::maxMessageHeight);
    EXPECT_EQ (huge.getHeight(), 81 + AlertDialogComponent::maxMessageHeight);
    EXPECT_EQ (huge.getFirstButton().getBottom(), huge.getHeight() - 16);
    EXPECT_EQ (huge.getCancelButton().getBottom(), huge.getHeight() - 16);
    EXPECT_TRUE (huge.getMessageView().areScrollbarsShown());

    // A short message keeps the view's own height and shows no scroll bar.
    AlertDialogComponent shortOne (AlertDialogComponent::kindOk, "Done");
    EXPECT_EQ (shortOne.getMessageView().getHeight(), 56);
    EXPECT_FALSE (shortOne.getMessageView().areScrollbarsShown());
}
