// A text field's caret, as this build changes it (cmake/FrameworkPatches.cmake), blinks for 10 s
// after it was last placed and then stays shown, as on the desktops, instead of blinking (and
// waking the program some 50 times a second) for as long as its field has the focus. Placing it
// again (a key, a click, the focus coming back) starts the blinking again. Real clock.

#include "support/BlinkGaps.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace
{
// Runs the message loop for that time, looking at the caret every 20 ms, ending early once
// 'enough' changes were seen: when (seconds from the start) it went from shown to hidden or back.
std::vector<double> togglesOver (const juce::CaretComponent& caret, int milliseconds, size_t enough = 1000)
{
    std::vector<double> toggles;
    bool shown = caret.isVisible();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    while (toggles.size() < enough && juce::Time::getMillisecondCounterHiRes() < start + milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        if (caret.isVisible() != shown)
        {
            shown = ! shown;
            toggles.push_back ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
        }
    }
    return toggles;
}

// It blinks at its rate: five changes, well within its 10 s, most of them 0.38 s apart (a late
// one on a busy machine aside).
void expectBlinking (const juce::CaretComponent& caret)
{
    const auto toggles = togglesOver (caret, 6000, 5);
    ASSERT_EQ (toggles.size(), 5u) << "the caret blinked " << toggles.size() << " times in 6 s";
    EXPECT_LE (qztest::lowerQuartileGap (toggles), qztest::caretBlinkSeconds * 1.6) << "the caret blinked at " << qztest::describeGaps (toggles);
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
    expectBlinking (caret);

    // Well past its 10 s (a timer may come late on a busy machine), it has stopped, shown.
    togglesOver (caret, 10500);
    EXPECT_TRUE (caret.isVisible());
    EXPECT_EQ (togglesOver (caret, 1500).size(), 0u);
    EXPECT_TRUE (caret.isVisible());

    // Placed again, it blinks again.
    caret.setCaretPosition ({ 30, 5, 8, 20 });
    EXPECT_TRUE (caret.isVisible());
    expectBlinking (caret);
}
