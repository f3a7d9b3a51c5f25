// A text field's own timer (beside its caret's) closes an edit into an undo step after a pause. As
// this build changes it (cmake/FrameworkPatches.cmake), it stops once it has done so: before, it
// ran every 350 ms for as long as the field kept the focus once its caret had moved (some 8
// wake-ups a second in a file chooser with a name typed). The next edit starts it again, and undo
// still goes back by the pauses.

#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// The field's own timer: the timer among its parts that is not its caret.
juce::Timer* fieldTimerOf (juce::Component& component)
{
    for (auto* child : component.getChildren())
    {
        if (auto* timer = dynamic_cast<juce::Timer*> (child); timer != nullptr && dynamic_cast<juce::CaretComponent*> (child) == nullptr)
            return timer;
        if (auto* found = fieldTimerOf (*child))
            return found;
    }
    return nullptr;
}

void type (juce::TextEditor& field, juce::juce_wchar c)
{
    field.keyPressed (juce::KeyPress (c, juce::ModifierKeys(), c));
}

// A timer that is never stopped runs on: a wait that ends only on the fault's absence.
constexpr int patienceMs = 30000;
} // namespace

TEST (TextFieldTimer, StopsOnceTheEditIsAnUndoStepAndUndoGoesBackByPauses)
{
    juce::TextEditor field;
    field.setBounds (40, 40, 200, 30);
    field.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    field.setVisible (true);
    ASSERT_TRUE (qztest::pumpUntil ([&] { return field.isShowing(); }, patienceMs));
    field.grabKeyboardFocus();
    ASSERT_TRUE (field.hasKeyboardFocus (false)) << "the field did not take the focus";
    auto* timer = fieldTimerOf (field);
    ASSERT_NE (timer, nullptr) << "the field has no timer of its own";

    type (field, 'a');
    type (field, 'b');
    EXPECT_TRUE (timer->isTimerRunning());
    EXPECT_TRUE (qztest::pumpUntil ([&] { return ! timer->isTimerRunning(); }, patienceMs)) << "the timer ran on after \"ab\"";

    // An edit starts the timer only in a field that has the focus.
    ASSERT_TRUE (field.hasKeyboardFocus (false)) << "the field lost the focus";
    type (field, 'c');
    EXPECT_TRUE (timer->isTimerRunning());
    EXPECT_TRUE (qztest::pumpUntil ([&] { return ! timer->isTimerRunning(); }, patienceMs)) << "the timer ran on after \"c\"";

    EXPECT_EQ (field.getText(), "abc");
    field.undo();
    EXPECT_EQ (field.getText(), "ab");
    field.undo();
    EXPECT_EQ (field.getText(), "");
    field.removeFromDesktop();
}
