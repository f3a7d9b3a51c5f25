#include <gtest/gtest.h>
#include "ui/ModalDialogState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
struct RecordingObserver : ui::ModalDialogStateObserver
{
    RecordingObserver (std::vector<std::pair<int, bool>>& log, int id) : log (log), id (id) {}

    void modalDialogStateChanged() override
    {
        log.emplace_back (id, Singleton<ui::ModalDialogState>::getInstance()->modalDialogOpen);
    }

    std::vector<std::pair<int, bool>>& log;
    int id;
};

class ModalDialogStateTest : public ::testing::Test
{
protected:
    void TearDown() override { juce::DeletedAtShutdown::deleteAll(); }

    ui::ModalDialogState& state() { return *Singleton<ui::ModalDialogState>::getInstance(); }
};
}

TEST_F (ModalDialogStateTest, OnlyTheOutermostBracketClearsTheFlag)
{
    EXPECT_FALSE (state().isModalDialogOpen());

    bool outer = true, inner = false;
    state().enterModal (outer);
    EXPECT_FALSE (outer);
    EXPECT_TRUE (state().isModalDialogOpen());

    state().enterModal (inner);
    EXPECT_TRUE (inner);

    state().leaveModal (inner);
    EXPECT_TRUE (state().isModalDialogOpen());

    state().leaveModal (outer);
    EXPECT_FALSE (state().isModalDialogOpen());
}

TEST_F (ModalDialogStateTest, NotificationsCollapseAndRunInRegistrationOrder)
{
    std::vector<std::pair<int, bool>> log;
    RecordingObserver first (log, 1), second (log, 2);
    state().addListener (&first);
    state().addListener (&second);

    // Several changes before the message loop runs give one call per observer, seeing the last value.
    bool wasOpen = false;
    state().enterModal (wasOpen);
    state().leaveModal (wasOpen);
    state().enterModal (wasOpen);
    EXPECT_TRUE (log.empty());

    state().handleUpdateNowIfNeeded();
    EXPECT_EQ (log, (std::vector<std::pair<int, bool>> { { 1, true }, { 2, true } }));

    // The communication manager writes the flag directly and triggers the update itself.
    log.clear();
    state().modalDialogOpen = false;
    state().triggerAsyncUpdate();
    state().removeListener (&first);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (log, (std::vector<std::pair<int, bool>> { { 2, false } }));

    // A refused inner bracket notifies nobody.
    log.clear();
    bool outer = false, inner = false;
    state().enterModal (outer);
    state().handleUpdateNowIfNeeded();
    log.clear();
    state().enterModal (inner);
    state().leaveModal (inner);
    state().handleUpdateNowIfNeeded();
    EXPECT_TRUE (log.empty());

    state().removeListener (&second);
}

// The framework's modal loop goes on a moment after its dialog has left the modal state: the
// bracket counts as closing from then on until it ends, and what was asked for meanwhile runs
// once it has ended. A bracket whose window has not been modal yet (or that shows another
// program's dialog), a menu or a list leaving the modal state, or another window still modal,
// is no closing.
TEST_F (ModalDialogStateTest, ABracketClosesOnceItsWindowHasLeftTheModalState)
{
    bool wasOpen = false;
    state().enterModal (wasOpen);
    EXPECT_FALSE (state().isClosing());

    juce::Component list;
    list.enterModalState (false);
    list.exitModalState (0);
    EXPECT_FALSE (state().isClosing());

    juce::DocumentWindow question ("question", juce::Colours::white, 0), chooser ("chooser", juce::Colours::white, 0);
    chooser.enterModalState (false);
    question.enterModalState (false);
    question.exitModalState (0);
    EXPECT_FALSE (state().isClosing()) << "the chooser is still modal";
    chooser.exitModalState (0);
    EXPECT_TRUE (state().isClosing());

    int ran = 0;
    state().runWhenClosed ([&] { ++ran; });
    state().handleUpdateNowIfNeeded();
    EXPECT_EQ (ran, 0);

    state().leaveModal (wasOpen);
    EXPECT_FALSE (state().isClosing());
    state().handleUpdateNowIfNeeded();
    EXPECT_EQ (ran, 1);

    // The next bracket starts anew.
    state().enterModal (wasOpen);
    EXPECT_FALSE (state().isClosing());
    state().leaveModal (wasOpen);
    state().handleUpdateNowIfNeeded();
    EXPECT_EQ (ran, 1);
}

// A dialog deleted while it is modal leaves the modal state from its destructor, when it is a
// plain component: it still counts as the bracket's window, and a list deleted while modal still
// does not.
TEST_F (ModalDialogStateTest, ADialogDeletedWhileModalClosesTheBracket)
{
    bool wasOpen = false;
    state().enterModal (wasOpen);

    auto list = std::make_unique<juce::Component>();
    list->enterModalState (false);
    list.reset();
    EXPECT_FALSE (state().isClosing());

    auto dialog = std::make_unique<juce::DialogWindow> ("dialog", juce::Colours::white, true);
    dialog->enterModalState (false);
    EXPECT_FALSE (state().isClosing());
    dialog.reset();
    EXPECT_TRUE (state().isClosing());

    state().leaveModal (wasOpen);
    EXPECT_FALSE (state().isClosing());
}
