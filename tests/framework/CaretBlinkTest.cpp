// A text field's caret, as this build changes it (cmake/FrameworkPatches.cmake), blinks for 10 s
// after it was last placed and then stays shown, as on the desktops, instead of blinking (and
// waking the program some 50 times a second) for as long as its field has the focus. Placing it
// again (a key, a click, the focus coming back) starts the blinking again. Real clock.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Runs the message loop for that time, looking at the caret every 20 ms: how often it went from
// shown to hidden or back.
int togglesOver (const juce::CaretComponent& caret, int milliseconds)
{
    int toggles = 0;
    bool shown = caret.isVisible();
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        if (caret.isVisible() != shown)
        {
            shown = ! shown;
            ++toggles;
        }
    }
    return toggles;
}
} // namespace

TEST (CaretBlink, BlinksForTenSecondsAfterItWasPlacedThenStaysShownUntilPlacedAgain)
{
    juce::Component field;
    field.setBounds (0, 0, 200, 30);
    juce::CaretComponent caret (nullptr);   // no field to follow: always to be shown
    field.addChildComponent (caret);

    caret.setCaretPosition ({ 10, 5, 8, 20 });
    EXPECT_TRUE (caret.isVisible());
    EXPECT_EQ (caret.getBounds(), juce::Rectangle<int> (10, 5, 2, 20));

    // 2.6 blinks a second: some 5 changes in 2 s, at least 3 on a busy machine.
    EXPECT_GE (togglesOver (caret, 2000), 3);

    // Well past its 10 s (a timer may come late on a busy machine), it has stopped, shown.
    togglesOver (caret, 10500);
    EXPECT_TRUE (caret.isVisible());
    EXPECT_EQ (togglesOver (caret, 1500), 0);
    EXPECT_TRUE (caret.isVisible());

    // Placed again, it blinks again.
    caret.setCaretPosition ({ 30, 5, 8, 20 });
    EXPECT_TRUE (caret.isVisible());
    EXPECT_GE (togglesOver (caret, 2000), 3);
}
